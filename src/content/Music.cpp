// The long-lived music object.
#include "content/Music.h"

#include "platform/Audio.h"
#include "platform/Engine.h"

// Sets up a looping, self-starting music source on a named object, wholly within one
// BeginBuild/EndBuild pair that must stay matched.
GameObject* Music::Build() {
    Engine& engine = Engine::Instance();
    engine.BeginBuild();
    GameObject* obj = engine.CreateObject(kObjectName);
    auto* track = obj->AddComponent<AudioSource>();
    track->clip = AudioClip::Get(kClip);
    track->loop = true;
    track->group = AudioGroup::Music;
    track->playOnAwake = true;
    engine.EndBuild();
    return obj;
}
