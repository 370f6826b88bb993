import { test } from 'node:test';
import assert from 'node:assert/strict';
import * as THREE from 'three';
import { meshOf } from '../src/render/meshes.js';
import { outlineOf } from '../src/render/outlines.js';

const KINDS = ['circle', 'rect', 'triangle', 'sector', 'ring', 'star', 'line'];
const shape = (type, extra = {}) => ({
  type, radius: 80, angle: 120, thick: 9, color: '#3b82f6', posX: 12, posY: -7, visible: true, isFront: false, ...extra,
});

// The triangles three.js makes for each kind, de-indexed by three.js itself: the geometries with
// their sizes written out, the outline kinds from the corners the outline gives.
function threeTriangles(kind) {
  const fixed = {
    circle: () => new THREE.CircleGeometry(80, 64), rect: () => new THREE.PlaneGeometry(160, 160),
    sector: () => new THREE.CircleGeometry(80, 64, 0, (120 * Math.PI) / 180), ring: () => new THREE.RingGeometry(40, 80, 64),
  };
  let geometry;
  if (fixed[kind]) {
    geometry = fixed[kind]();
  } else {
    const [first, ...rest] = outlineOf(shape(kind)).points;
    const path = new THREE.Shape();
    path.moveTo(...first);
    for (const point of rest) path.lineTo(...point);
    path.closePath();
    geometry = new THREE.ShapeGeometry(path);
  }
  return geometry.toNonIndexed().attributes.position.array;
}

test('a mesh holds positions only: the triangles three.js makes for the kind, vertex by vertex', () => {
  for (const kind of KINDS) {
    const mesh = meshOf(THREE, shape(kind), 0);
    assert.deepEqual(Object.keys(mesh.geometry.attributes), ['position'], kind);
    assert.equal(mesh.geometry.index, null, kind);
    assert.ok(mesh.geometry.attributes.position.array.length > 0, kind);
    assert.deepEqual(mesh.geometry.attributes.position.array, threeTriangles(kind), kind);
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
