#!/usr/bin/env python3
"""Writes the sample's soldier: a small skinned glTF model with the clips moving, idle, attack, die and victory,
and two plainer meshes on the same skin for the distance, which no node shows.

Usage: scripts/make_soldier.py OUT.gltf [TINT]   (TINT is a red, green, blue triple from 0 to 1)
"""
import base64
import json
import math
import struct
import sys

# Bones: name, parent, rest position relative to the parent (glTF space: y up, the model faces +z).
BONES = [
    ("hips", -1, (0, 0.9, 0)),
    ("spine", 0, (0, 0.15, 0)),
    ("head", 1, (0, 0.5, 0)),
    ("arm_l", 1, (0.28, 0.42, 0)),
    ("arm_r", 1, (-0.28, 0.42, 0)),
    ("leg_l", 0, (0.12, -0.05, 0)),
    ("leg_r", 0, (-0.12, -0.05, 0)),
    ("spear", 4, (0, -0.5, 0.05)),
]

# Boxes: bone, centre relative to the bone, half sizes, colour.
BOXES = [
    (0, (0, 0.05, 0), (0.2, 0.1, 0.12), "cloth"),
    (1, (0, 0.25, 0), (0.22, 0.25, 0.13), "cloth"),
    (2, (0, 0.12, 0), (0.11, 0.12, 0.11), "skin"),
    (2, (0, 0.26, 0), (0.13, 0.04, 0.13), "metal"),
    (3, (0.04, -0.22, 0), (0.06, 0.24, 0.06), "cloth"),
    (4, (-0.04, -0.22, 0), (0.06, 0.24, 0.06), "cloth"),
    (5, (0, -0.42, 0), (0.08, 0.42, 0.08), "leather"),
    (6, (0, -0.42, 0), (0.08, 0.42, 0.08), "leather"),
    (7, (0, 0.2, 0.1), (0.02, 0.75, 0.02), "wood"),
    (7, (0, 0.98, 0.1), (0.04, 0.06, 0.04), "metal"),
]


def world_rest(index):
    x, y, z = 0, 0, 0
    while index != -1:
        px, py, pz = BONES[index][2]
        x, y, z = x + px, y + py, z + pz
        index = BONES[index][1]
    return x, y, z


def quat(axis, degrees):
    half = math.radians(degrees) / 2
    s = math.sin(half)
    return [axis[0] * s, axis[1] * s, axis[2] * s, math.cos(half)]


def mul(a, b):
    ax, ay, az, aw = a
    bx, by, bz, bw = b
    return [aw * bx + ax * bw + ay * bz - az * by, aw * by - ax * bz + ay * bw + az * bx,
            aw * bz + ax * by - ay * bx + az * bw, aw * bw - ax * bx - ay * by - az * bz]


X, Y, Z = (1, 0, 0), (0, 1, 0), (0, 0, 1)


def walk(t):
    swing = 35 * math.sin(2 * math.pi * t)
    return {"leg_l": quat(X, swing), "leg_r": quat(X, -swing), "arm_l": quat(X, -swing * 0.8),
            "arm_r": quat(X, swing * 0.5), "hips@": (0, 0.9 + 0.04 * abs(math.sin(2 * math.pi * t)), 0)}


def idle(t):
    breath = math.sin(2 * math.pi * t)
    return {"spine": quat(X, 2 * breath), "head": quat(Y, 6 * math.sin(math.pi * t)),
            "arm_r": quat(X, 8 + 2 * breath)}


def attack(t):
    lift = math.sin(math.pi * min(t / 0.6, 1)) if t < 0.6 else 0
    thrust = math.sin(math.pi * max(0, (t - 0.35) / 0.65)) if t > 0.35 else 0
    return {"arm_r": quat(X, -100 * lift - 60 * thrust), "spine": quat(X, 15 * thrust),
            "leg_l": quat(X, -20 * thrust), "leg_r": quat(X, 15 * thrust)}


def die(t):
    fall = min(t / 0.8, 1) ** 2
    return {"hips": quat(X, -85 * fall), "hips@": (0, 0.9 - 0.72 * fall, -0.3 * fall),
            "arm_l": quat(Z, 60 * fall), "arm_r": quat(Z, -70 * fall), "head": quat(X, -20 * fall)}


def victory(t):
    wave = math.sin(2 * math.pi * t)
    return {"arm_r": quat(X, -160 + 15 * wave), "arm_l": quat(X, -150 - 15 * wave),
            "hips@": (0, 0.9 + 0.08 * max(0, wave), 0), "head": quat(X, -10)}


CLIPS = [("moving", 1.0, walk), ("idle", 2.0, idle), ("attack", 1.0, attack), ("die", 1.2, die),
         ("victory", 1.0, victory)]
# The boxes of each mesh: the full soldier, then without the helmet and the spear's head, then the body alone.
LEVELS = [("soldier", range(len(BOXES))), ("soldier_lod1", [0, 1, 2, 4, 5, 6, 7, 8]),
          ("soldier_lod2", [1, 2, 6, 7])]
COLOURS = {"skin": (0.92, 0.72, 0.56), "metal": (0.62, 0.64, 0.68), "leather": (0.36, 0.24, 0.15),
           "wood": (0.5, 0.34, 0.18)}


class Buffer:
    def __init__(self):
        self.data = bytearray()
        self.views, self.accessors = [], []

    def add(self, fmt, rows, kind, component, target=None, bounds=False):
        while len(self.data) % 4:
            self.data.append(0)
        start = len(self.data)
        for row in rows:
            self.data += struct.pack("<" + fmt, *row) if isinstance(row, (list, tuple)) else struct.pack("<" + fmt, row)
        view = {"buffer": 0, "byteOffset": start, "byteLength": len(self.data) - start}
        if target:
            view["target"] = target
        self.views.append(view)
        accessor = {"bufferView": len(self.views) - 1, "componentType": component, "count": len(rows), "type": kind}
        if bounds:
            columns = list(zip(*rows))
            accessor["min"] = [min(c) for c in columns]
            accessor["max"] = [max(c) for c in columns]
        self.accessors.append(accessor)
        return len(self.accessors) - 1


def box_faces(centre, half):
    """The six faces of a box, each as its normal and four corners counter-clockwise seen from outside."""
    axes = [(1, 0, 0), (0, 1, 0), (0, 0, 1)]
    for k in range(3):
        for sign in (1, -1):
            normal = tuple(sign * c for c in axes[k])
            u = axes[(k + 1) % 3]
            v = tuple(sign * c for c in axes[(k + 2) % 3])
            corners = []
            for su, sv in [(-1, -1), (1, -1), (1, 1), (-1, 1)]:
                corners.append(tuple(centre[i] + normal[i] * half[i] + su * u[i] * half[i] + sv * v[i] * half[i]
                                     for i in range(3)))
            yield normal, corners


def main():
    out = sys.argv[1]
    tint = tuple(float(c) for c in sys.argv[2].split(",")) if len(sys.argv) > 2 else (0.85, 0.85, 0.85)
    colours = dict(COLOURS, cloth=tint)
    buffer = Buffer()
    meshes = []
    for mesh_name, boxes in LEVELS:
        positions, normals, joints, weights, colour_rows, indices = [], [], [], [], [], []
        for bone, centre, half, colour in (BOXES[b] for b in boxes):
            bx, by, bz = world_rest(bone)
            for normal, corners in box_faces((bx + centre[0], by + centre[1], bz + centre[2]), half):
                base = len(positions)
                for corner in corners:
                    positions.append(corner)
                    normals.append(normal)
                    joints.append((bone, 0, 0, 0))
                    weights.append((1.0, 0.0, 0.0, 0.0))
                    colour_rows.append(colours[colour] + (1.0,))
                indices += [base, base + 1, base + 2, base, base + 2, base + 3]
        attributes = {"POSITION": buffer.add("fff", positions, "VEC3", 5126, 34962, bounds=True),
                      "NORMAL": buffer.add("fff", normals, "VEC3", 5126, 34962),
                      "COLOR_0": buffer.add("ffff", colour_rows, "VEC4", 5126, 34962),
                      "JOINTS_0": buffer.add("HHHH", joints, "VEC4", 5123, 34962),
                      "WEIGHTS_0": buffer.add("ffff", weights, "VEC4", 5126, 34962)}
        meshes.append({"name": mesh_name, "primitives": [{
            "attributes": attributes, "indices": buffer.add("H", indices, "SCALAR", 5123, 34963), "material": 0}]})
    inverse = []
    for i in range(len(BONES)):
        x, y, z = world_rest(i)
        inverse.append((1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, -x, -y, -z, 1))
    inverse_bind = buffer.add("f" * 16, inverse, "MAT4", 5126)

    nodes = [{"name": "soldier_mesh", "mesh": 0, "skin": 0}]
    bone_nodes = []
    for i, (name, parent, rest) in enumerate(BONES):
        bone_nodes.append(len(nodes))
        nodes.append({"name": name, "translation": list(rest)})
    for i, (name, parent, rest) in enumerate(BONES):
        if parent != -1:
            nodes[bone_nodes[parent]].setdefault("children", []).append(bone_nodes[i])
    nodes.append({"name": "rig", "children": [bone_nodes[0], 0]})

    animations = []
    for name, length, pose in CLIPS:
        frames = int(length * 20) + 1
        times = [length * f / (frames - 1) for f in range(frames)]
        time_accessor = buffer.add("f", times, "SCALAR", 5126, bounds=False)
        buffer.accessors[time_accessor]["min"] = [0.0]
        buffer.accessors[time_accessor]["max"] = [length]
        samplers, channels = [], []
        poses = [pose(t / length) for t in times]
        for i, (bone, parent, rest) in enumerate(BONES):
            turns = [p.get(bone, [0, 0, 0, 1]) for p in poses]
            samplers.append({"input": time_accessor, "output": buffer.add("ffff", turns, "VEC4", 5126)})
            channels.append({"sampler": len(samplers) - 1, "target": {"node": bone_nodes[i], "path": "rotation"}})
            if any(bone + "@" in p for p in poses):
                places = [p.get(bone + "@", rest) for p in poses]
                samplers.append({"input": time_accessor, "output": buffer.add("fff", places, "VEC3", 5126)})
                channels.append({"sampler": len(samplers) - 1,
                                 "target": {"node": bone_nodes[i], "path": "translation"}})
        animations.append({"name": name, "samplers": samplers, "channels": channels})

    gltf = {
        "asset": {"version": "2.0", "generator": "scripts/make_soldier.py"},
        "scene": 0,
        "scenes": [{"nodes": [len(nodes) - 1]}],
        "nodes": nodes,
        "meshes": meshes,
        "materials": [{"name": "soldier", "pbrMetallicRoughness": {"baseColorFactor": [1, 1, 1, 1],
                                                                  "metallicFactor": 0, "roughnessFactor": 0.8}}],
        "skins": [{"name": "soldier", "joints": bone_nodes, "inverseBindMatrices": inverse_bind,
                   "skeleton": bone_nodes[0]}],
        "animations": animations,
        "buffers": [{"byteLength": len(buffer.data),
                     "uri": "data:application/octet-stream;base64," + base64.b64encode(bytes(buffer.data)).decode()}],
        "bufferViews": buffer.views,
        "accessors": buffer.accessors,
    }
    with open(out, "w") as f:
        json.dump(gltf, f, separators=(",", ":"))
        f.write("\n")


if __name__ == "__main__":
    main()
