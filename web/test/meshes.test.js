import { test } from 'node:test';
import assert from 'node:assert/strict';
import * as THREE from 'three';
import { meshOf } from '../src/render/meshes.js';
import { outlineOf } from '../src/render/outlines.js';

const KINDS = ['circle', 'rect', 'triangle', 'sector', 'ring', 'star', 'line'];
const shape = (type, extra = {}) => ({
  type, radius: 80, angle: 120, thick: 9, color: '#3b82f6', posX: 12, posY: -7, visible: true, isFront: false, ...extra,
});

// Three.js's own geometry of an outline, de-indexed by three.js itself.
function threeTriangles(outline) {
  let geometry;
  if (outline.kind === 'path') {
    const path = new THREE.Shape();
    path.moveTo(...outline.points[0]);
    for (const point of outline.points.slice(1)) path.lineTo(...point);
    path.closePath();
    geometry = new THREE.ShapeGeometry(path);
  } else {
    geometry = {
      fan: () => new THREE.CircleGeometry(outline.radius, outline.segments, outline.start, outline.sweep),
      plane: () => new THREE.PlaneGeometry(outline.width, outline.height),
      ring: () => new THREE.RingGeometry(outline.inner, outline.outer, outline.segments),
    }[outline.kind]();
  }
  return geometry.toNonIndexed().attributes.position.array;
}

test('a mesh holds positions only: the triangles three.js makes for the kind, vertex by vertex', () => {
  for (const kind of KINDS) {
    const mesh = meshOf(THREE, shape(kind), 0);
    assert.deepEqual(Object.keys(mesh.geometry.attributes), ['position'], kind);
    assert.equal(mesh.geometry.index, null, kind);
    assert.ok(mesh.geometry.attributes.position.array.length > 0, kind);
    assert.deepEqual(mesh.geometry.attributes.position.array, threeTriangles(outlineOf(shape(kind))), kind);
  }
});

test('the list position orders the meshes of a pass at any list length, all at one depth', () => {
  for (const index of [0, 1, 3899, 4899, 5999, 100000]) {
    for (const isFront of [false, true]) {
      const mesh = meshOf(THREE, shape('circle', { isFront }), index);
      assert.equal(mesh.renderOrder, index);
      assert.equal(mesh.position.z, 0);
      assert.equal(mesh.userData.isFront, isFront);
      assert.equal(mesh.frustumCulled, false);
    }
  }
});
