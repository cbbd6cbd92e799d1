// A reel cell's stop sound.
#include "table/Cs_CellStopSound.h"

#include "platform/Audio.h"
#include "platform/GameObject.h"
#include "table/Cs_RollVorn.h"

// Plays a clip when Roll_Ok goes from false to true between frames. Start takes the current value,
// so a cell already at rest stays silent.
void Cs_CellStopSound::Start() {
    wasStopped_ = Cell && Cell->Roll_Ok;
}

void Cs_CellStopSound::Update() {
    if (!Cell) return;
    if (Cell->Roll_Ok && !wasStopped_ && Audio) Audio->Play();
    // Stored after the test above; stored earlier, it would hide every change.
    wasStopped_ = Cell->Roll_Ok;
}

void Cs_CellStopSound::ForEachWired(const Visit& visit) const {
    visit("Cell", Cell);
    visit("Audio", Audio);
}

void AddStopSound(GameObject& cellObject, Cs_RollVorn* cell) {
    auto* sound = cellObject.AddComponent<Cs_CellStopSound>();
    sound->Cell = cell;
    sound->Audio = cellObject.AddComponent<AudioSource>();
    sound->Audio->clip = AudioClip::Get("cell_stop");
}
