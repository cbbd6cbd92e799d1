// vornfruit-math --json: the report parses, and its fields, their order,
// their kinds and their values are those the report has always had (kept in
// tests/tools/data/math_report_reduced.json: long arrays by their length and
// ends, times by their place).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

namespace {

using Json = nlohmann::ordered_json;

std::string Stdout(const std::string& command) {
    std::string out;
    if (std::FILE* p = ::popen(command.c_str(), "r")) {
        char buf[65536];
        size_t n = 0;
        while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
        ::pclose(p);
    }
    return out;
}

bool IsTime(const std::string& key) {
    return key == "exact_seconds" || key == "seconds" || key == "spins_per_second";
}

// The report as kept: arrays longer than 8 as their length, first 4 and
// last 4 items; times as "<time>".
Json Reduced(const Json& j) {
    if (j.is_object()) {
        Json out = Json::object();
        for (const auto& [k, v] : j.items()) out[k] = IsTime(k) && v.is_number() ? Json("<time>") : Reduced(v);
        return out;
    }
    if (j.is_array()) {
        Json out = Json::array();
        if (j.size() <= 8) {
            for (const auto& v : j) out.push_back(Reduced(v));
            return out;
        }
        Json first = Json::array(), last = Json::array();
        for (size_t i = 0; i < 4; ++i) first.push_back(Reduced(j[i]));
        for (size_t i = j.size() - 4; i < j.size(); ++i) last.push_back(Reduced(j[i]));
        return {{"<length>", j.size()}, {"<first>", first}, {"<last>", last}};
    }
    return j;
}

// Same shape, same kinds, equal values; fractions within a part in 10^12,
// since the order of a parallel sum may move the last digit.
void ExpectSame(const Json& want, const Json& got, const std::string& path) {
    ASSERT_EQ(want.type_name(), std::string(got.type_name())) << path;
    if (want.is_object()) {
        std::vector<std::string> wk, gk;
        for (const auto& [k, v] : want.items()) wk.push_back(k);
        for (const auto& [k, v] : got.items()) gk.push_back(k);
        ASSERT_EQ(wk, gk) << path << ": fields or their order differ";
        for (const auto& k : wk) ExpectSame(want[k], got[k], path + "/" + k);
    } else if (want.is_array()) {
        ASSERT_EQ(want.size(), got.size()) << path;
        for (size_t i = 0; i < want.size(); ++i) ExpectSame(want[i], got[i], path + "[" + std::to_string(i) + "]");
    } else if (want.is_number_float()) {
        ASSERT_TRUE(got.is_number_float()) << path << ": " << got;
        const double w = want.get<double>(), g = got.get<double>();
        EXPECT_LE(std::fabs(w - g), 1e-12 * std::fabs(w)) << path << ": " << w << " vs " << g;
    } else {
        // Whole numbers stay whole ("1", not "1.0"); strings and flags exact.
        EXPECT_EQ(want, got) << path;
    }
}

TEST(MathJson, ReportParsesAndKeepsItsFieldsAndValues) {
    const std::string out =
        Stdout(std::string(VF_BINARY_DIR) +
               "/vornfruit-math --json --no-progress --workers 2 --simulate=100k --stakes 100,1000");
    ASSERT_FALSE(out.empty());
    const Json report = Json::parse(out, nullptr, false);
    ASSERT_FALSE(report.is_discarded()) << "not JSON: " << out.substr(0, 200);
    for (const Json* t :
         {&report["exact_seconds"], &report["simulation"]["seconds"], &report["simulation"]["spins_per_second"]}) {
        EXPECT_TRUE(t->is_number() && t->get<double>() >= 0) << *t;
    }

    std::ifstream in(std::string(VF_SOURCE_DIR) + "/tests/tools/data/math_report_reduced.json");
    const Json kept = Json::parse(in, nullptr, false);
    ASSERT_FALSE(kept.is_discarded());
    ExpectSame(kept, Reduced(report), "");
}

}  // namespace
