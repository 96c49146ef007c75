/*
 * Flies one reusable tracer. StartUp stores the settings and leaves the object inactive, UseBullet
 * places it and activates it, and LateUpdate steps it toward the end point until it is close
 * enough to hide. The object's active flag doubles as the flight state, so no separate "in flight"
 * field exists.
 */
#include "game/player/bullet_handler.h"

#include "platform/audio/audio_source.h"
#include "platform/engine/engine.h"

namespace game::player {

void BulletHandler::Fields(platform::FieldVisitor& v) {
    v("_myAudioSource", _myAudioSource);
    v("ShootingSound", ShootingSound);
    v("PitchToUse", PitchToUse);
    v("SpeedToReachEndPos", SpeedToReachEndPos);
    v("BulletStartPos", BulletStartPos);
    v("BulletEndPos", BulletEndPos);
    v("CurrentDistanceFromEndPos", CurrentDistanceFromEndPos);
}

void BulletHandler::StartUp(const std::vector<platform::AudioClip>& ShootingSoundX,
                            float PitchToUseX, float SpeedToReachEndPosX) {
    PitchToUse = PitchToUseX;
    SpeedToReachEndPos = SpeedToReachEndPosX;
    ShootingSound = ShootingSoundX;
    if (platform::AudioSource* source = _myAudioSource.get()) {
        // As a sibling of the tracer, the source is outside the tracer's own hierarchy, so neither
        // moving nor deactivating the tracer affects it.
        source->transform().SetParent(transform().parent());
        source->pitch = PitchToUse;
    }
    if (gameObject().activeSelf()) gameObject().SetActive(false);
}

void BulletHandler::UseBullet(platform::Vec3 BulletStartPosX, platform::Vec3 BulletEndPosX) {
    // A tracer still in flight is cut short, so a relaunch begins from the inactive state.
    if (gameObject().activeSelf()) gameObject().SetActive(false);
    BulletStartPos = BulletStartPosX;
    BulletEndPos = BulletEndPosX;
    transform().SetPosition(BulletStartPos);
    transform().LookAt(BulletEndPos);
    CurrentDistanceFromEndPos = platform::Distance(BulletStartPos, BulletEndPos);
    gameObject().SetActive(true);
    platform::AudioSource* source = _myAudioSource.get();
    if (!source || ShootingSound.empty()) return;
    source->clip =
        ShootingSound[engine().random().Range(0, static_cast<int>(ShootingSound.size()))];
    source->Play();
}

void BulletHandler::LateUpdate() {
    platform::Transform& t = transform();
    // Measured before the step, so arrival is noticed one call later: 2.5 m at 1 m per frame takes
    // three steps, and the fourth call hides the tracer.
    CurrentDistanceFromEndPos = platform::Distance(t.position(), BulletEndPos);
    if (CurrentDistanceFromEndPos < 0.1f) {
        gameObject().SetActive(false);
        return;
    }
    t.SetPosition(platform::MoveTowards(t.position(), BulletEndPos,
                                        SpeedToReachEndPos * engine().time().deltaTime()));
}

}  // namespace game::player
