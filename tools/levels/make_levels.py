#!/usr/bin/env python3
"""Builds the shipped level "NewExample.json" and the prefabs.

Writes draft JSON; the game's own writer then gives the files their final
form (`levelcheck --resave`), so they read back byte for byte. Run from the
repository root after building: python3 tools/levels/make_levels.py build
"""
import json
import os
import subprocess
import sys
import tempfile

ART = "Art/Environments"
BLOCKS = ART + "/Backgrounds/Forest/Blocks/"
LAYERS = ART + "/Backgrounds/Forest/Layers/"
PROPS = ART + "/Props/"
RIGS = "./Art/Characters/Character_Animation/Exported/"
PROP_RIGS = "./Art/Environments/Props/Universal/Exported_Animations/"

# Rig stems: atlas, skeleton and page image share them.
PLAYER_RIG = RIGS + "Pemba/Pemba_Rig"
SHOOTER_RIG = RIGS + "Enemies/Spore_Shooter/Spore_Shooter"
BOSS_RIG = RIGS + "Bosses/Forest/Forest_Boss"
TREES_RIG = PROP_RIGS + "Falling_Trees/Falling_Trees"
SAVE_RIG = PROP_RIGS + "Save_Point/Save_Point"
VICTORY_IMAGE = PROPS + "Universal/Prop_Lantern_001.png"

objects = []


def transform(x, y, sx, sy, stationary=True):
    return {"Type": "Transform", "Translation": {"X": x, "Y": y}, "Scale": {"X": sx, "Y": sy},
            "Rotation": 0.0, "Stationary": stationary}


def sprite(image=None, alpha=1.0, rig=None):
    entry = {"Type": "Sprite", "Alpha": alpha, "OverlayR": 1.0, "OverlayG": 1.0, "OverlayB": 1.0,
             "OverlayAlpha": 0.0}
    if rig:
        entry.update({"FileName": rig + ".png", "Rows": 1, "Columns": 1, "Spine": True,
                      "SpineData": {"Atlas": rig + ".atlas", "Json": rig + ".json"}})
    elif image:
        entry.update({"FileName": image, "Rows": 1, "Columns": 1, "Spine": False})
    return entry


def collider():
    return {"Type": "Collider", "ColliderType": "AABB"}


def tag(text):
    return {"Type": "Tag", "Tag": text}


def behavior(kind, params=None):
    entry = {"Type": "Behavior", "BehaviorType": kind}
    if params is not None:
        entry["BehaviorParams"] = params
    return entry


def physics():
    return {"Type": "Physics", "Velocity": {"X": 0.0, "Y": 0.0}, "Acceleration": {"X": 0.0, "Y": 0.0},
            "RotationalVelocity": 0.0}


def add(name, *components):
    entry = {"Name": name, "Components": list(components)}
    objects.append(entry)
    return entry


# [SECTION] backdrop: sky, far and near trees, fog, repeated along the level.
# The sky and the near trunks (opaque up to their images' tops) reach above
# the highest view, from the trunk's top; the ends lie past the world's edges
# with the view looking ahead.
for layer, (image, height, y) in enumerate([("Forest_Layer_0_Sky.png", 5.0, 2.2),
                                             ("Forest_Layer_1_Far_Trees.png", 3.6, 1.3),
                                             ("Forest_Layer_2_Mid_Trees.png", 3.2, 1.1),
                                             ("Forest_Layer_3_Near_Trees.png", 4.4, 2.4)]):
    width = height * 16 / 9
    x = -16.0
    while x < 72:
        add("Backdrop %d" % layer, sprite(LAYERS + image), transform(x + width, y, width, height))
        x += 2 * width


# [SECTION] ground: one invisible solid box per stretch, tiles drawn over it,
# lifted so that the turf (a little below the grass tile's top) is where feet rest
TURF_LIFT = 0.1


def ground(name, left, right, top, thickness=2.0):
    add(name, collider(), transform((left + right) / 2, top - thickness / 2, (right - left) / 2, thickness / 2))
    x = left
    while x < right - 1e-6:
        add(name + " Grass", sprite(BLOCKS + "Forest_Block_Ground_Grass_001.png"),
            transform(x + 0.5, top - 0.5 + TURF_LIFT, 0.5, 0.5))
        add(name + " Soil", sprite(BLOCKS + "Forest_Block_Ground_Fill_001.png"),
            transform(x + 0.5, top - 1.5 + TURF_LIFT, 0.5, 0.5))
        x += 1.0


def platform(name, left, right, top, image="Forest_Block_Platform_Stone_001.png", thickness=0.3):
    add(name, sprite(BLOCKS + image), collider(),
        transform((left + right) / 2, top - thickness / 2, (right - left) / 2, thickness / 2))


def prop(name, image, x, bottom, sx, sy, *extra):
    add(name, sprite(PROPS + image), transform(x, bottom + sy, sx, sy), *extra)


ground("Ground West", -10, 16, 0)
ground("Ground Middle", 18.5, 41, 0)
ground("Ground East", 41, 66, 0)
# Walls at the ends of the world.
add("World Edge West", collider(), transform(-10.5, 5, 0.5, 8))
add("World Edge East", collider(), transform(66.5, 5, 0.5, 8))

# [SECTION] the save points: the level starts at the last one in the list. A
# save point stays current until the respawn point differs from its own in
# both coordinates, so no two stand at the same height: the midway post is the
# taller, and each touch of the other one sounds.
add("Save Point Midway", sprite(rig=SAVE_RIG), tag("Save Point"), behavior("SavePoint", {"Start": False}), collider(),
    transform(20.5, 0.66, 0.33, 0.66))

# [SECTION] the start: signs, a crate to shove up to the wall beyond it
save_params = {"Start": True}
add("Save Point Start", sprite(rig=SAVE_RIG), tag("Save Point"), behavior("SavePoint", save_params), collider(),
    transform(0.0, 0.6, 0.3, 0.6))
prop("Sign Start", "Universal/Prop_Sign_Arrow_001.png", 2.0, 0, 0.35, 0.35)
prop("Mushrooms", "Forest/Prop_Mushroom_Cluster_001.png", -2.5, 0, 0.45, 0.45)
add("Crate", sprite(PROPS + "Universal/Prop_Crate_Wood_001.png"), tag("Pushable"), behavior("Pushable"), collider(),
    physics(), transform(6.4, 0.4, 0.4, 0.4, stationary=False))

# A climbable trunk west of the start; climbed from its east side, a leap off
# it (away from the trunk) lands on the lookout ledge above the start.
add("Climbing Trunk", sprite(BLOCKS + "Forest_Block_Wall_Bark_001.png"), tag("Climbable"), collider(),
    transform(-4.0, 2.0, 0.3, 2.0))
platform("Lookout Ledge", -3.2, -0.5, 3.0, "Forest_Block_Platform_Wood_001.png")
prop("Lookout Lantern", "Universal/Prop_Lantern_001.png", -1.2, 3.0, 0.2, 0.4)

# A wall higher than a jump: the crate, pushed up to it, is the step over it.
add("Mossy Wall", sprite(BLOCKS + "Forest_Block_Wall_Stone_001.png"), collider(), transform(10.0, 1.0, 0.5, 1.0))
# Then a thorn pit to jump: what kills lies a little below the turf, and the
# thorns, drawn at their picture's proportions, rise in the gap to where the
# view's lower edge shows them from the ground beside it.
add("Thorn Pit", tag("Enemy"), collider(), transform(17.25, -0.9, 1.25, 0.6))
add("Thorn Pit Thorns", sprite(PROPS + "Forest/Prop_Bush_Thorn_002.png"), transform(17.25, -0.7, 1.25, 0.83))

# [SECTION] the middle: a save point, an idle turret, a spore shooter, thorns
add("Old Turret", sprite(PROPS + "Universal/Prop_Barrel_001.png"), behavior(
    "Turret", {"fireTimerLength": 3.0, "fireRange": 4.0, "fireSpeed": 1.0, "rotation": 0}),
    transform(24.0, 0.35, 0.27, 0.35))
add("Spore Shooter", sprite(rig=SHOOTER_RIG), behavior("SporeShooter"), transform(28.5, 0.5, 0.4, 0.5))
prop("Fern", "Forest/Prop_Bush_Fern_001.png", 26.0, 0, 0.6, 0.4)
add("Thorn Bush", sprite(PROPS + "Forest/Prop_Bush_Thorn_002.png"), tag("Enemy"), collider(),
    transform(33.0, 0.3, 0.45, 0.3))
prop("Sign Boss", "Universal/Prop_Sign_Board_002.png", 37.0, 0, 0.35, 0.35)

# [SECTION] the boss: a ledge, the branch that gives way, the falling trees.
# The view shows some five units ahead of the player: ledge and branch fit
# in it from the ground at the ledge's foot, so the way up is seen whole.
# The ledge is as thick as its picture is tall for its width, too thick to
# walk under.
platform("Boss Ledge", 39.0, 40.6, 1.2, thickness=0.5)
add("Collision Sad Treee Branche", sprite(PROPS + "Forest/Prop_Branch_001.png"), behavior("FallenLog"), collider(),
    transform(41.7, 2.1, 0.9, 0.15))
add("Falling trees", sprite(rig=TREES_RIG), transform(51.0, 2.0, 2.0, 2.0))
add("Forest Boss", sprite(rig=BOSS_RIG), tag("Enemy"), behavior("ForestBoss"), collider(),
    transform(48.0, 1.44, 1.2, 1.44))
add("Fallen Log", sprite(PROPS + "Forest/Prop_Log_Fallen_001.png"), tag("Log"), behavior("Log", {"lives": 3}),
    transform(55.0, 0.3, 0.8, 0.3))

# [SECTION] the end
add("Moonbloom", sprite(PROPS + "Forest/Prop_Flower_Moonbloom_001.png"), transform(61.0, 0.4, 0.4, 0.4))
add("Victory Lantern", sprite(VICTORY_IMAGE), behavior("Victory"), collider(), transform(62.0, 0.8, 0.4, 0.8))

# [SECTION] the player, last so it is drawn over everything
effects = {"walk": "Walk.wav", "jump": "Jump.wav", "climb": "Climb.wav", "push": "Push.wav", "death": "Death.wav",
           "healthLoss": "HealthLoss.wav", "healthRestore": "HealthRestore.wav", "fallingLong": "FallingLong.wav"}
player_params = {"moveSpeed": 3.2, "moveAcc": 14.0, "jumpSpeed": 6.3, "gravity": -13.0, "health": 3.0,
                 "Ability1": {"climbOnLeft": False, "climbVel": 1.8, "fallAcc": -0.8, "fallAccManual": -5.0,
                              "leap": {"X": 3.2, "Y": 5.5}},
                 "Effects": effects}
add("Player", sprite(rig=PLAYER_RIG), tag("Player"), behavior("Player", player_params), collider(), physics(),
    transform(0.0, 1.5, 0.24, 0.42, stationary=False), {"Type": "CameraComponent"})

# [SECTION] the player's health in the view's corner, drawn after everything
add("Health Display", behavior("HealthDisplay"))

for layer, entry in enumerate(objects, start=1):
    entry["Layer"] = layer
    entry["ID"] = layer

prefabs = {
    "Bullet.json": {"Name": "Bullet", "Components": [
        sprite(PROPS + "Universal/Prop_Rock_Small_002.png"), tag("Projectile"),
        behavior("Bullet", {"lifeTimer": 2.0, "damage": 1.0}), collider(), physics(),
        transform(0, 0, 0.08, 0.08, stationary=False)]},
    "Crate.json": {"Name": "Crate", "Components": [
        sprite(PROPS + "Universal/Prop_Crate_Wood_Mossy_002.png"), tag("Pushable"), behavior("Pushable"), collider(),
        physics(), transform(0, 0.4, 0.4, 0.4, stationary=False)]},
    "GroundBlock.json": {"Name": "Ground Block", "Components": [
        sprite(BLOCKS + "Forest_Block_Stone_Cube_001.png"), tag("Ground"), collider(), transform(0, 0.5, 0.5, 0.5)]},
    "SavePoint.json": {"Name": "Save Point", "Components": [
        sprite(rig=SAVE_RIG), tag("Save Point"), behavior("SavePoint", {"Start": False}), collider(),
        transform(0, 0.6, 0.3, 0.6)]},
    "SporeShooter.json": {"Name": "Spore Shooter", "Components": [
        sprite(rig=SHOOTER_RIG), behavior("SporeShooter"), transform(0, 0.5, 0.4, 0.5)]},
}


def resave(levelcheck, target, root):
    with tempfile.NamedTemporaryFile("w", suffix=".json", delete=False) as draft:
        json.dump(root, draft)
    try:
        subprocess.run([levelcheck, "--resave", target, draft.name], check=True, stdout=subprocess.DEVNULL)
    finally:
        os.unlink(draft.name)


def main():
    build = sys.argv[1] if len(sys.argv) > 1 else "build"
    levelcheck = os.path.join(build, "tools", "levelcheck", "levelcheck")
    resave(levelcheck, "game/Assets/Levels/NewExample.json", {"Objects": objects})
    for name, root in prefabs.items():
        resave(levelcheck, "game/Assets/Prefabs/" + name, root)


if __name__ == "__main__":
    main()
