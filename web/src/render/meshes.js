// three.js meshes of the graphic layers, made from the shared outline descriptions.
import { outlineOf, OPACITY } from './outlines.js';

function shapedGeometryOf(THREE, outline) {
  switch (outline.kind) {
    case 'fan': return new THREE.CircleGeometry(outline.radius, outline.segments, outline.start, outline.sweep);
    case 'plane': return new THREE.PlaneGeometry(outline.width, outline.height);
    case 'ring': return new THREE.RingGeometry(outline.inner, outline.outer, outline.segments);
    case 'path': {
      const [first, ...rest] = outline.points;
      const path = new THREE.Shape();
      path.moveTo(first[0], first[1]);
      for (const [x, y] of rest) path.lineTo(x, y);
      path.closePath();
      return new THREE.ShapeGeometry(path);
    }
    default: return null;
  }
}

// The flat material reads positions only: normals and texture coordinates would be made, uploaded
// and deleted at every draw for nothing. The triangles are listed vertex by vertex, in the order the
// index gives them, so a mesh needs one buffer instead of two; the same triangles are drawn in the
// same order.
function geometryOf(THREE, outline) {
  const shaped = shapedGeometryOf(THREE, outline);
  if (!shaped) return null;
  shaped.deleteAttribute('normal');
  shaped.deleteAttribute('uv');
  return shaped.index ? shaped.toNonIndexed() : shaped;
}

// The mesh of one visible layer at list position `index`, or null for a kind that draws nothing.
// The layer's front flag travels on the mesh so that each pass can pick its own. Within a pass the
// list position is the stacking order (`renderOrder`, which three.js sorts by before depth), so every
// mesh stays in the camera's depth range however long the list is.
export function meshOf(THREE, shape, index) {
  const outline = outlineOf(shape);
  if (!outline) return null;
  const material = new THREE.MeshBasicMaterial({
    color: shape.color, side: THREE.DoubleSide, transparent: true, opacity: OPACITY,
  });
  const mesh = new THREE.Mesh(geometryOf(THREE, outline), material);
  mesh.position.set(shape.posX, shape.posY, 0);
  mesh.renderOrder = index;
  // Every pass is clipped to the box of its meshes, so a mesh off the canvas draws no pixel anyway;
  // culling would only compute a bounding sphere per mesh and draw.
  mesh.frustumCulled = false;
  if (outline.rotation) mesh.rotation.z = outline.rotation;
  mesh.userData.isFront = Boolean(shape.isFront);
  return mesh;
}

export function releaseMesh(mesh) {
  mesh.geometry.dispose();
  mesh.material.dispose();
}

// The box, in canvas pixels (x right, y down), of the given meshes on a canvas of `width` x `height`
// whose centre is the scene origin; min > max when none has a vertex.
export function canvasBoxOf(THREE, meshes, width, height) {
  const all = new THREE.Box3();
  const box = new THREE.Box3();
  for (const mesh of meshes) {
    mesh.updateMatrixWorld();
    if (!mesh.geometry.boundingBox) mesh.geometry.computeBoundingBox();
    all.union(box.copy(mesh.geometry.boundingBox).applyMatrix4(mesh.matrixWorld));
  }
  return {
    minX: width / 2 + all.min.x, maxX: width / 2 + all.max.x,
    minY: height / 2 - all.max.y, maxY: height / 2 - all.min.y,
  };
}
