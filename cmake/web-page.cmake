# The built page (dist/) for a build that was not handed one, as on Windows where no `make web` runs
# first: the npm packages of the committed lockfile, then web/build.mjs, at configure time. A page
# changed later is rebuilt by `node web/build.mjs` (or by removing dist/ and configuring again).
find_program(ZANFORA_NODE node REQUIRED)
# npm's own script run by node: on Windows `npm` may be a shell script or a .cmd that a process cannot
# start directly. Beside node.exe in Node's Windows layout, in lib/ of a Unix-like one (MSYS2's).
get_filename_component(node_dir "${ZANFORA_NODE}" DIRECTORY)
find_file(ZANFORA_NPM_CLI npm-cli.js
  PATHS "${node_dir}/node_modules/npm/bin" "${node_dir}/../lib/node_modules/npm/bin" NO_DEFAULT_PATH REQUIRED)
if(NOT EXISTS "${CMAKE_SOURCE_DIR}/node_modules/.package-lock.json")
  message(STATUS "Installing the page's npm packages (npm ci)")
  execute_process(COMMAND "${ZANFORA_NODE}" "${ZANFORA_NPM_CLI}" ci --no-audit --no-fund --loglevel=error
    WORKING_DIRECTORY "${CMAKE_SOURCE_DIR}" RESULT_VARIABLE installed)
  if(NOT installed EQUAL 0)
    message(FATAL_ERROR "npm ci failed: the page cannot be built without its npm packages")
  endif()
endif()
message(STATUS "Building the page into ${ZANFORA_DIST_DIR}")
execute_process(COMMAND "${ZANFORA_NODE}" web/build.mjs --out "${ZANFORA_DIST_DIR}"
  WORKING_DIRECTORY "${CMAKE_SOURCE_DIR}" RESULT_VARIABLE built)
if(NOT built EQUAL 0 OR NOT EXISTS "${ZANFORA_DIST_DIR}/index.html")
  message(FATAL_ERROR "node web/build.mjs failed: no page in ${ZANFORA_DIST_DIR}")
endif()
