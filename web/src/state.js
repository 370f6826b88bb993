// The one mutable state of the page: the document, its history and the drag state. Every module reads
// and writes this same object, so a replaced list is seen everywhere at once.
export const state = {
  layers: [], shapes: [],                 // TextLayer / ShapeLayer records
  activeLayerType: 'text', activeLayerId: 1,
  historyStack: [], historyIndex: -1,
  isDragging: false, dragTargetLayer: null, startX: undefined, startY: undefined,
};
