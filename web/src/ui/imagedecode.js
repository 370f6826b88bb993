// Decoding a picture with the web view's own decoders. Rasters through createImageBitmap with the
// EXIF orientation applied (a portrait phone photo stands upright; the bitmap's size is the upright
// size); an SVG through an <img> of a Blob address, the one way a web view draws an SVG as an
// image: no script of it runs and nothing it names is loaded.
// -> {source, width, height}; throws when the engine cannot decode the bytes.
export async function decodePicture(blob, format, headerSize) {
  if (format === 'svg') return decodeSvg(blob, headerSize);
  const bitmap = await createImageBitmap(blob, { imageOrientation: 'from-image' });
  if (!(bitmap.width > 0 && bitmap.height > 0)) {
    bitmap.close();
    throw new Error('the picture decodes to nothing');
  }
  return { source: bitmap, width: bitmap.width, height: bitmap.height };
}

async function decodeSvg(blob, headerSize) {
  const url = URL.createObjectURL(blob.type === 'image/svg+xml' ? blob : new Blob([blob], { type: 'image/svg+xml' }));
  const img = new Image();
  img.src = url;
  try {
    await img.decode();
  } finally {
    URL.revokeObjectURL(url);
  }
  // The header reader's size (attributes or viewBox, kept within bounds) rules; the element's own
  // natural size is 0 for a drawing without one in some engines.
  const width = headerSize?.width || img.naturalWidth;
  const height = headerSize?.height || img.naturalHeight;
  if (!(width > 0 && height > 0)) throw new Error('the drawing has no size');
  img.width = width;
  img.height = height;
  return { source: img, width, height };
}
