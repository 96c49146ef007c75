// bullet_handler.h: a plain tracer: flies from a start point to an end point at a fixed speed,
// plays one of its shot sounds when launched, and hides itself on arrival.
//
// Its audio source is moved to the tracer's parent at start-up so the sound stays where it was
// fired while the tracer flies. The flight runs after the frame's other updates.
#pragma once

#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/engine/component.h"

namespace platform {
class AudioSource;
}

namespace game::player {

class BulletHandler : public platform::Component {
public:
    platform::Ref<platform::AudioSource> _myAudioSource;
    std::vector<platform::AudioClip> ShootingSound;
    float PitchToUse = -1;
    /// Metres per second of game time.
    float SpeedToReachEndPos = 0;
    platform::Vec3 BulletStartPos;
    platform::Vec3 BulletEndPos;
    /// Metres left; -1 before the first flight.
    float CurrentDistanceFromEndPos = -1;

    /// Keeps the sounds, pitch and speed, parks the audio source and hides the tracer.
    void StartUp(const std::vector<platform::AudioClip>& ShootingSoundX, float PitchToUseX,
                 float SpeedToReachEndPosX);
    /// Launches the tracer from `BulletStartPosX` toward `BulletEndPosX`.
    void UseBullet(platform::Vec3 BulletStartPosX, platform::Vec3 BulletEndPosX);

    void LateUpdate() override;
    void Fields(platform::FieldVisitor& v) override;
};

}  // namespace game::player
