// The order of one pass when it holds image layers: pictures are 2D draws, the other kinds GL
// meshes (or 2D paths), so a pass is cut into runs in list order: each stretch of consecutive
// non-image layers is one run, each image layer one of its own. Pure.
import { isImageLayer } from '../model/images.js';

// -> [{image: shape} | {shapes: [shape], indices: Set of list positions}], for the visible layers
// whose front flag equals `front`.
export function passRuns(shapes, front) {
  const runs = [];
  let open = null;
  shapes.forEach((shape, index) => {
    if (!shape.visible || Boolean(shape.isFront) !== front) return;
    if (isImageLayer(shape)) {
      runs.push({ image: shape });
      open = null;
      return;
    }
    if (!open) {
      open = { shapes: [], indices: new Set() };
      runs.push(open);
    }
    open.shapes.push(shape);
    open.indices.add(index);
  });
  return runs;
}

export const holdsImages = (shapes) => shapes.some((shape) => shape.visible && isImageLayer(shape));
