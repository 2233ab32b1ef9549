#include "behaviors/PlayerBehavior.h"

#include "audio/AudioFunctions.h"
#include "audio/AudioManager.h"
#include "behaviors/PushableBehavior.h"
#include "engine/Input.h"
#include "engine/Trace.h"
#include "graphics/Sprite.h"
#include "physics/Physics.h"
#include "physics/Transform.h"

#include <algorithm>
#include <iostream>

namespace
{
// One player at a time: the death countdown, where it comes back, and the
// press edges of the developer chords.
struct PlayerWorld
{
  float respawnTimer = RespawnSeconds; // seconds; counts down while dead
  Vector3 respawnPoint;                // set by the save points
  bool healthChordWasDown = false;
  bool fallChordWasDown = false;
};

PlayerWorld world;

bool LeftHeld() { return IsKeyDown("a") || IsKeyDown("left"); }
bool RightHeld() { return IsKeyDown("d") || IsKeyDown("right"); }
bool UpHeld() { return IsKeyDown("w") || IsKeyDown("up"); }
bool DownHeld() { return IsKeyDown("s") || IsKeyDown("down"); }
bool JumpHeld() { return IsKeyDown("space"); }

struct Extent
{
  float x, y;          // centre
  float halfWidth, halfHeight;
  float Left() const { return x - halfWidth; }
  float Right() const { return x + halfWidth; }
  float Bottom() const { return y - halfHeight; }
  float Top() const { return y + halfHeight; }
};

Extent ExtentOf(Transform& transform)
{
  const Vector3& t = transform.GetTranslation();
  return {t.x, t.y, Abs(transform.GetScale().x), Abs(transform.GetScale().y)};
}

void MoveTo(Transform& transform, float x, float y)
{
  transform.SetTranslation({x, y, 0});
}

// Speeds up toward a side (direction -1 or +1) to a limit; moving the other
// way first stops at once and pushes off with turnAcceleration.
void Approach(float vx, float direction, float limit, float acceleration, float turnAcceleration, Vector3& velocity,
              Vector3& accelerationOut)
{
  if (vx * direction < 0.0f)
  {
    velocity.x = 0.0f;
    accelerationOut.x = direction * turnAcceleration;
  }
  else if (vx * direction < limit)
  {
    velocity.x = vx;
    accelerationOut.x = direction * acceleration;
  }
  else
  {
    velocity.x = direction * limit;
  }
}

std::string EffectParam(const Json::Value& effects, const char* key)
{
  return effects[key].asString();
}
}

Vector3 GetRespawnPoint()
{
  return world.respawnPoint;
}

void SetRespawnPoint(const Vector3& point)
{
  world.respawnPoint = point;
}

PlayerBehavior::PlayerBehavior(const Json::Value& params)
    : moveSpeed(params["moveSpeed"].asFloat()),
      moveAcc(params["moveAcc"].asFloat()),
      jumpSpeed(params["jumpSpeed"].asFloat()),
      gravity(params["gravity"].asFloat()),
      health(params["health"].asFloat()),
      climbOnLeft(params["Ability1"]["climbOnLeft"].asBool()),
      climbVel(params["Ability1"]["climbVel"].asFloat()),
      fallAcc(params["Ability1"]["fallAcc"].asFloat()),
      fallAccManual(params["Ability1"]["fallAccManual"].asFloat()),
      leap{params["Ability1"]["leap"]["X"].asFloat(), params["Ability1"]["leap"]["Y"].asFloat()},
      maxHealth(params["health"].asFloat())
{
  name = "PlayerBehavior";
  const Json::Value& list = params["Effects"];
  effects.walk = EffectParam(list, "walk");
  effects.jump = EffectParam(list, "jump");
  effects.climb = EffectParam(list, "climb");
  effects.push = EffectParam(list, "push");
  effects.death = EffectParam(list, "death");
  effects.healthLoss = EffectParam(list, "healthLoss");
  effects.healthRestore = EffectParam(list, "healthRestore");
  effects.fallingLong = EffectParam(list, "fallingLong");
}

void PlayerBehavior::Write(Json::Value& value)
{
  WriteBehaviorType(value, "Player");
  Json::Value& params = value["BehaviorParams"];
  params["moveSpeed"] = static_cast<double>(moveSpeed);
  params["moveAcc"] = static_cast<double>(moveAcc);
  params["jumpSpeed"] = static_cast<double>(jumpSpeed);
  params["gravity"] = static_cast<double>(gravity);
  params["health"] = static_cast<double>(health);
  Json::Value& ability = params["Ability1"];
  ability["climbOnLeft"] = climbOnLeft;
  ability["climbVel"] = static_cast<double>(climbVel);
  ability["fallAcc"] = static_cast<double>(fallAcc);
  ability["fallAccManual"] = static_cast<double>(fallAccManual);
  ability["leap"]["X"] = static_cast<double>(leap[0]);
  ability["leap"]["Y"] = static_cast<double>(leap[1]);
  Json::Value& list = params["Effects"];
  list["climb"] = effects.climb;
  list["death"] = effects.death;
  list["fallingLong"] = effects.fallingLong;
  list["healthLoss"] = effects.healthLoss;
  list["healthRestore"] = effects.healthRestore;
  list["jump"] = effects.jump;
  list["push"] = effects.push;
  list["walk"] = effects.walk;
}

std::unique_ptr<Component> PlayerBehavior::Clone()
{
  auto copy = std::make_unique<PlayerBehavior>();
  copy->moveSpeed = moveSpeed;
  copy->moveAcc = moveAcc;
  copy->jumpSpeed = jumpSpeed;
  copy->gravity = gravity;
  copy->health = health;
  copy->climbOnLeft = climbOnLeft;
  copy->climbVel = climbVel;
  copy->fallAcc = fallAcc;
  copy->fallAccManual = fallAccManual;
  copy->leap[0] = leap[0];
  copy->leap[1] = leap[1];
  copy->effects = effects;
  copy->maxFallSpeed = maxFallSpeed;
  copy->maxHealth = maxHealth;
  copy->grounded = grounded;
  copy->climbingUp = climbingUp;
  copy->pushLeft = pushLeft;
  copy->pushSpeed = pushSpeed;
  copy->pushAcc = pushAcc;
  copy->nextState = nextState;
  copy->alive = alive;
  copy->currentEffect = currentEffect;
  return copy;
}

void PlayerBehavior::SetAnimation(const char* animation, bool loop)
{
  if (spriteComponent)
  {
    spriteComponent->SetAnimation(animation, loop, true, 1.0f);
  }
}

void PlayerBehavior::AddAnimation(const char* animation, bool loop)
{
  if (spriteComponent)
  {
    spriteComponent->AddAnimation(animation, loop, true, 1.0f);
  }
}

void PlayerBehavior::FlashOnHit(float dt)
{
  // A hit shows on the player for a moment: the sprite's overlay, fading.
  if (health < healthSeen)
  {
    hitFlash = HitFlashSeconds;
  }
  healthSeen = health;
  if (!spriteComponent || hitFlash <= 0.0f)
  {
    return;
  }
  hitFlash = std::max(0.0f, hitFlash - dt);
  spriteComponent->overlayColor = {1.0f, 0.25f, 0.3f};
  spriteComponent->overlayAlpha = 0.75f * hitFlash / HitFlashSeconds;
}

void PlayerBehavior::Update(float dt)
{
  if (state == PlayerState::Uninitialised)
  {
    spriteComponent = owner->GetComponentAs<Sprite>(ComponentSprite);
    physicsComponent = owner->GetComponentAs<Physics>(ComponentPhysics);
    InstallCollisionHandler(PlayerCollision);
    pushAcc = moveAcc * 0.25f;
    pushSpeed = moveSpeed * 0.25f;
    std::cout << "Init ya bish: " << static_cast<int>(state) << std::endl;
    healthSeen = health;
  }
  FlashOnHit(dt);
  if (!alive)
  {
    if (world.respawnTimer <= 0.0f)
    {
      Respawn();
      state = nextState = PlayerState::Idle;
      alive = true;
      world.respawnTimer = RespawnSeconds;
    }
    else
    {
      nextState = PlayerState::Dead;
      world.respawnTimer -= dt;
    }
  }
  if (nextState == PlayerState::Dying)
  {
    PlayEffect(effects.death, false);
    SetAnimation("Death", false);
    nextState = PlayerState::Dead;
    alive = false;
  }
  if (nextState != state)
  {
    ChangeState();
    state = nextState;
  }
  Move();
  DebugKeys();
  if (!grounded)
  {
    nextState = PlayerState::Air;
  }
  grounded = false;
}

void PlayerBehavior::ChangeState()
{
  if (nextState == PlayerState::Dead)
  {
    return;
  }
  if (state == PlayerState::Air && grounded)
  {
    PlayEffect(effects.land, false);
    SetAnimation("Ground Hit", false);
    const bool still = physicsComponent && physicsComponent->velocity.x == 0.0f && physicsComponent->acceleration.x == 0.0f;
    AddAnimation(still ? "Idle" : "Run", true);
    return;
  }
  switch (nextState)
  {
  case PlayerState::Idle:
    PlayEffect("", false);
    SetAnimation("Idle", true);
    break;
  case PlayerState::Run:
    PlayEffect(effects.walk, true);
    SetAnimation("Run", true);
    break;
  case PlayerState::Climb:
    PlayEffect(effects.climb, true);
    SetAnimation("Climb_Idle", true);
    SetAnimation("Climb", true);
    break;
  case PlayerState::Air:
    if (!grounded)
    {
      PlayEffect(effects.jump, false);
    }
    SetAnimation(state == PlayerState::Climb ? "Jump_Climb" : "Jump", false);
    AddAnimation("Air", false);
    break;
  case PlayerState::Push:
    PlayEffect(effects.push, true);
    break;
  default:
    break;
  }
}

void PlayerBehavior::PlayEffect(const std::string& effect, bool looping)
{
  const int slot = ClassifySound(currentEffect);
  if (slot == -1)
  {
    std::cout << "Failed" << std::endl;
  }
  else if (slot == -2)
  {
    EndLoop(GetMusicChannel());
  }
  else
  {
    EndLoop(GetEffectChannel(slot));
    ReleaseEffectSlot(currentEffect);
  }
  currentEffect = effect;
  if (looping)
  {
    StartSound(effect, -1, 1.0f);
  }
  else
  {
    PlaySoundOnce(effect, 1.0f);
  }
}

void PlayerBehavior::MoveOnGround(const Vector3& v)
{
  Vector3 velocity{0, v.y, 0};
  Vector3 acceleration{0, gravity, 0};
  if (LeftHeld())
  {
    Approach(v.x, -1.0f, moveSpeed, moveAcc, moveAcc, velocity, acceleration);
    nextState = PlayerState::Run;
  }
  else if (RightHeld())
  {
    Approach(v.x, 1.0f, moveSpeed, moveAcc, moveAcc, velocity, acceleration);
    nextState = PlayerState::Run;
  }
  else
  {
    nextState = PlayerState::Idle;
  }
  if (JumpHeld())
  {
    velocity.y = jumpSpeed;
    nextState = PlayerState::Air;
  }
  ApplyMotion(velocity, acceleration);
}

void PlayerBehavior::Move()
{
  if (!physicsComponent || state == PlayerState::Dead)
  {
    return;
  }
  const Vector3 v = physicsComponent->velocity;
  const Vector3 a = physicsComponent->acceleration;
  switch (state)
  {
  case PlayerState::Idle:
  case PlayerState::Run:
    MoveOnGround(v);
    break;
  case PlayerState::Climb:
    if (JumpHeld())
    {
      ApplyMotion({climbOnLeft ? leap[0] : -leap[0], leap[1], 0}, {a.x, gravity, 0});
      nextState = PlayerState::Air;
    }
    else if (RightHeld() && climbOnLeft)
    {
      ApplyMotion({moveSpeed, v.y, 0}, {a.x, gravity, 0});
      nextState = PlayerState::Air;
    }
    else if (LeftHeld() && !climbOnLeft)
    {
      ApplyMotion({-moveSpeed, v.y, 0}, {a.x, gravity, 0});
      nextState = PlayerState::Air;
    }
    else if (UpHeld())
    {
      ApplyMotion({0, climbVel, 0}, {0, fallAcc, 0});
      climbingUp = true;
    }
    else if (DownHeld())
    {
      ApplyMotion({0, v.y, 0}, {0, fallAccManual, 0});
    }
    else if (climbingUp)
    {
      ApplyMotion({0, 0, 0}, {0, a.y, 0});
      climbingUp = false;
    }
    else
    {
      ApplyMotion({0, v.y, 0}, {0, fallAcc, 0});
    }
    break;
  case PlayerState::Air:
  {
    float accelerationX = 0.0f;
    if (LeftHeld() && v.x > -moveSpeed)
    {
      accelerationX = -moveAcc;
    }
    else if (RightHeld() && v.x < moveSpeed)
    {
      accelerationX = moveAcc;
    }
    ApplyMotion(v, {accelerationX, gravity, 0});
    break;
  }
  case PlayerState::Push:
  {
    Vector3 velocity{0, v.y, 0};
    Vector3 acceleration{0, gravity, 0};
    if (LeftHeld() && pushLeft)
    {
      Approach(v.x, -1.0f, pushSpeed, pushAcc, 0.2f, velocity, acceleration);
    }
    else if ((LeftHeld() && !pushLeft) || (RightHeld() && pushLeft))
    {
      MoveOnGround(v); // walking away
      return;
    }
    else if (RightHeld() && !pushLeft)
    {
      Approach(v.x, 1.0f, pushSpeed, pushAcc, pushAcc, velocity, acceleration);
    }
    ApplyMotion(velocity, acceleration);
    break;
  }
  default:
    break;
  }
}

void PlayerBehavior::ApplyMotion(Vector3 velocity, Vector3 acceleration)
{
  if (!physicsComponent)
  {
    return;
  }
  // Face the direction of travel; standing still changes nothing.
  if (Transform* transform = TransformOf(*owner))
  {
    Vector3 scale = transform->GetScale();
    const float currentX = physicsComponent->velocity.x;
    if ((currentX > 0.0f && scale.x < 0.0f) || (currentX < 0.0f && scale.x > 0.0f))
    {
      scale.x = -scale.x;
      transform->SetScale(scale);
    }
  }
  velocity.y = std::max(velocity.y, maxFallSpeed);
  velocity.z = 0.0f;
  acceleration.z = 0.0f;
  physicsComponent->velocity = velocity;
  physicsComponent->acceleration = acceleration;
}

void PlayerBehavior::DebugKeys()
{
  const bool chord = IsKeyDown("right ctrl");
  const bool healthChord = chord && IsKeyDown("l");
  if (healthChord && !world.healthChordWasDown)
  {
    health = health <= 1000.0f ? 100000.0f : maxHealth;
  }
  world.healthChordWasDown = healthChord;

  const bool fallChord = chord && IsKeyDown("c");
  if (fallChord && !world.fallChordWasDown)
  {
    fallAcc = -fallAcc;
  }
  world.fallChordWasDown = fallChord;

  if (chord && IsKeyDown("e"))
  {
    if (Transform* transform = TransformOf(*owner))
    {
      transform->SetTranslation({22.6f, 2.5f, 0});
    }
  }
}

void PlayerBehavior::Respawn()
{
  health = maxHealth;
  auto* physics = owner ? owner->GetComponentAs<Physics>(ComponentPhysics) : nullptr;
  if (!physics)
  {
    Trace(TraceDebug, "Error no player physics.");
  }
  else
  {
    physics->velocity = {0, 0, 0};
    physics->acceleration = {0, 0, 0};
  }
  Transform* transform = owner ? TransformOf(*owner) : nullptr;
  if (!transform)
  {
    Trace(TraceDebug, "Error no player transform.");
    return;
  }
  transform->SetTranslation(world.respawnPoint);
}

bool PlayerBehavior::WallCheck(GameObject& self, GameObject& other)
{
  std::cout << "wallcheck ";
  Transform* selfTransform = TransformOf(self);
  Transform* otherTransform = TransformOf(other);
  if (!selfTransform || !otherTransform)
  {
    return false;
  }
  const Extent me = ExtentOf(*selfTransform);
  const Extent it = ExtentOf(*otherTransform);
  const bool touchingSide = Abs(me.Right() - it.Left()) <= 0.025f || Abs(me.Left() - it.Right()) <= 0.025f;
  return touchingSide && me.Bottom() < it.Top() - 0.025f;
}

bool PlayerBehavior::CheckGround(GameObject& self, GameObject& other)
{
  const bool side = nextState == PlayerState::Climb ? false : WallCheck(self, other);
  std::cout << (side ? 1 : 0) << std::endl;
  Transform* selfTransform = TransformOf(self);
  Transform* otherTransform = TransformOf(other);
  if (!selfTransform || !otherTransform)
  {
    return false;
  }
  const Extent me = ExtentOf(*selfTransform);
  const Extent it = ExtentOf(*otherTransform);
  if (it.Top() - 0.2f <= me.Bottom() && me.Bottom() <= it.Top())
  {
    if (side)
    {
      PushOutOfWall(self, other);
    }
    LandOn(self, other);
    return true;
  }
  if (side)
  {
    PushOutOfWall(self, other);
    return true;
  }
  return false;
}

bool PlayerBehavior::CheckHead(GameObject& self, GameObject& other)
{
  Transform* selfTransform = TransformOf(self);
  Transform* otherTransform = TransformOf(other);
  if (!selfTransform || !otherTransform)
  {
    return false;
  }
  const Extent me = ExtentOf(*selfTransform);
  const Extent it = ExtentOf(*otherTransform);
  if (!(it.Bottom() <= me.Top() && me.Top() <= it.Bottom() + 0.05f))
  {
    return false;
  }
  if (state == PlayerState::Dead || !physicsComponent || physicsComponent->velocity.y < 0.0f)
  {
    return true;
  }
  MoveTo(*selfTransform, me.x, physicsComponent->previousTranslation.y);
  physicsComponent->velocity = {physicsComponent->velocity.x, 0, 0};
  return true;
}

void PlayerBehavior::LandOn(GameObject& self, GameObject& other)
{
  Transform* selfTransform = TransformOf(self);
  Transform* otherTransform = TransformOf(other);
  if (state == PlayerState::Dead || !selfTransform || !otherTransform || !physicsComponent)
  {
    return;
  }
  const Extent me = ExtentOf(*selfTransform);
  const Extent it = ExtentOf(*otherTransform);
  const float previousY = physicsComponent->previousTranslation.y;
  const float newY = other.FindTag("Climbable") || other.FindTag("Pushable") ? it.y + it.halfHeight + me.halfHeight : previousY;
  MoveTo(*selfTransform, me.x, newY);
  physicsComponent->velocity.y = 0.0f;
  physicsComponent->velocity.z = 0.0f;
  physicsComponent->acceleration.y = 0.0f;
  physicsComponent->acceleration.z = 0.0f;
  if (state != PlayerState::Climb)
  {
    const bool still = physicsComponent->velocity.x == 0.0f && physicsComponent->acceleration.x == 0.0f;
    nextState = still ? PlayerState::Idle : PlayerState::Run;
  }
  grounded = true;
  std::cout << "Collision - Ground: " << previousY << std::endl;
}

void PlayerBehavior::PushOutOfWall(GameObject& self, GameObject&)
{
  Transform* selfTransform = TransformOf(self);
  if (state == PlayerState::Dead || nextState == PlayerState::Climb || !selfTransform || !physicsComponent)
  {
    return;
  }
  MoveTo(*selfTransform, physicsComponent->previousTranslation.x, selfTransform->GetTranslation().y);
  physicsComponent->velocity = {0, std::min(physicsComponent->velocity.y, 0.0f), 0};
}

namespace
{
// Whether other stands on self's left (centre not right of it); what was
// known before when either has no place.
bool IsOnLeftOf(GameObject& other, GameObject& self, bool before)
{
  Transform* selfTransform = TransformOf(self);
  Transform* otherTransform = TransformOf(other);
  if (!selfTransform || !otherTransform)
  {
    return before;
  }
  return otherTransform->GetTranslation().x <= selfTransform->GetTranslation().x;
}
}

void PlayerCollision(GameObject& self, GameObject& other)
{
  auto* player = FindBehavior<PlayerBehavior>(self, "PlayerBehavior");
  if (!player)
  {
    return;
  }
  const bool dead = player->state == PlayerState::Dead;
  if (other.FindTag("Climbable"))
  {
    if (dead)
    {
      return;
    }
    player->nextState = PlayerState::Climb;
    if (player->CheckGround(self, other) || player->CheckHead(self, other))
    {
      return;
    }
    if (player->state != PlayerState::Climb)
    {
      player->climbOnLeft = IsOnLeftOf(other, self, player->climbOnLeft);
      player->ApplyMotion({0, 0, 0}, {0, player->fallAcc, 0});
    }
    std::cout << "Collision - Climbable" << std::endl;
  }
  else if (other.FindTag("Pushable"))
  {
    if (dead || player->CheckGround(self, other) || player->CheckHead(self, other))
    {
      return;
    }
    if (player->state != PlayerState::Push)
    {
      player->pushLeft = IsOnLeftOf(other, self, player->pushLeft);
      auto* pushable = FindBehavior<PushableBehavior>(other, "PushableBehavior");
      player->pushSpeed = pushable ? pushable->pushSpeed : 0.075f;
      player->pushAcc = player->pushSpeed * 0.5f;
      player->nextState = PlayerState::Push;
    }
    std::cout << "Collision - Pushable" << std::endl;
  }
  else if (other.FindTag("Projectile"))
  {
    if (dead)
    {
      return;
    }
    player->PlayEffect(player->effects.healthLoss, false);
    std::cout << "Collision - Projectile" << std::endl;
  }
  else if (other.FindTag("Save Point"))
  {
  }
  else if (other.FindTag("Enemy"))
  {
    player->nextState = PlayerState::Dying;
  }
  else
  {
    player->CheckGround(self, other);
    player->CheckHead(self, other);
  }
}
