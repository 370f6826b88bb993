/** The page's utility stylesheet: classes from the markup and the page script. */
module.exports = {
  content: ['./web/index.html', './web/src/**/*.js'],
  // The palette follows the system's light or dark preference as it changes.
  darkMode: 'media',
  theme: {
    extend: {
      // Both stacks end with the page's own Japanese face, so that the interface's Japanese texts have
      // glyphs where the system has no Japanese font; the system's own fonts come first.
      fontFamily: {
        sans: ['-apple-system', 'BlinkMacSystemFont', '"Segoe UI"', 'Roboto', 'sans-serif', '"Noto Sans JP"'],
        mono: ['ui-monospace', 'SFMono-Regular', 'Menlo', 'Monaco', 'Consolas', '"Liberation Mono"', '"Courier New"', 'monospace',
          '"Noto Sans JP"'],
      },
    },
  },
  plugins: [],
  // The variables the shadow, ring, transform and filter utilities read are set on the elements that
  // use those utilities, not on every element of the page: a long card list otherwise carries ~40
  // custom properties per element through every style recalculation.
  experimental: { optimizeUniversalDefaults: true },
};
