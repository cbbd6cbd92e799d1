// The states each table button acts in, as its handler accepts them.
#include "table/TableControls.h"

bool TableControls::CanAct(Control control, const Moment& now) {
    const TableFlow::Name s = now.state;
    switch (control) {
        case Control::Spin:
        case Control::Bet:
        case Control::Quit:
            return s == TableFlow::Play;
        case Control::Stop:
            return s == TableFlow::Roll && now.reelsToStop;
        case Control::Compare:
            return s == TableFlow::WaitCompare;
        case Control::Take:
            return s == TableFlow::WaitCompare || (s == TableFlow::Compare && !now.compareOpen);
    }
    return false;
}
