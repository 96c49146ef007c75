// type_of_audio.h: which stored setting governs an audio entry: sound effects or music.
#pragma once

namespace game::core {

enum class TypeOfAudio : int {
    Sound = 0,
    Music = 1,
};

}  // namespace game::core
