/** The page's utility stylesheet: classes from the markup and the page script. */
module.exports = {
  content: ['./web/index.html', './web/src/**/*.js'],
  darkMode: 'media',
  theme: { extend: {} },
  plugins: [],
};
