# One folder is one library, named for its path: manager/link is the target manager_link.
#
# A library sees the headers of the folders it USES and no others, and may use only folders on
# lower floors of the layout, so a wrong include fails the build.

# Adds every folder beneath the given ones that has a CMakeLists.txt.
function(telvo_add_folders)
    foreach(top IN LISTS ARGN)
        file(GLOB_RECURSE lists CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/${top}/CMakeLists.txt")
        foreach(list IN LISTS lists)
            cmake_path(GET list PARENT_PATH folder)
            add_subdirectory("${folder}")
        endforeach()
    endforeach()
endfunction()

# Lowest first. Folders on one floor are different programs, and never use each other.
set(TELVO_FLOORS
    "platform" "common" "kits" "datalib"
    "dialer|mimic|ladder/editor|ladder/assembler|viewers|netdelivery|manager"
    "tests" "bench")
set(TELVO_MANAGER_FLOORS base link services screens shell)

function(_telvo_locate folder floor_out owner_out)
    set(floor 0)
    foreach(pattern IN LISTS TELVO_FLOORS)
        if(folder MATCHES "^(${pattern})(/([^/]+)|$)")
            set(${owner_out} "${CMAKE_MATCH_1}" PARENT_SCOPE)
            if(CMAKE_MATCH_1 STREQUAL "manager")
                list(FIND TELVO_MANAGER_FLOORS "${CMAKE_MATCH_3}" manager_floor)
                math(EXPR floor "${floor} + ${manager_floor}")
            endif()
            set(${floor_out} ${floor} PARENT_SCOPE)
            return()
        endif()
        math(EXPR floor "${floor} + 10")
    endforeach()
    message(FATAL_ERROR "${folder} has no place in the layout")
endfunction()

function(_telvo_check_layout user used)
    _telvo_locate("${user}" user_floor user_owner)
    _telvo_locate("${used}" used_floor used_owner)
    math(EXPR user_storey "${user_floor} / 10")
    math(EXPR used_storey "${used_floor} / 10")
    if(used_floor GREATER user_floor OR
       (used_storey EQUAL user_storey AND NOT used_owner STREQUAL user_owner))
        message(FATAL_ERROR "${user} may not use ${used}: see the layout in docs/architecture.md")
    endif()
endfunction()

# Sets `folder` to the current folder's path in the project and `folder_target` to its library's name.
macro(_telvo_current_folder)
    file(RELATIVE_PATH folder "${PROJECT_SOURCE_DIR}" "${CMAKE_CURRENT_SOURCE_DIR}")
    string(REPLACE "/" "_" folder_target "${folder}")
endmacro()

# Under the thread sanitizer every program is linked with cmake/separate_child_memory.cpp, which says why.
if(TELVO_SANITIZE MATCHES "thread")
    add_library(separate_child_memory OBJECT "${PROJECT_SOURCE_DIR}/cmake/separate_child_memory.cpp")
endif()

# Under the address sanitizer every program is linked with cmake/leak_suppressions.cpp, which names the leaks of system
# libraries and sets the sanitizer options that every program needs.
if(TELVO_SANITIZE MATCHES "address")
    add_library(leak_suppressions OBJECT "${PROJECT_SOURCE_DIR}/cmake/leak_suppressions.cpp")
endif()

function(_telvo_link_sanitizer_support target)
    foreach(support separate_child_memory leak_suppressions)
        if(TARGET ${support})
            target_link_libraries(${target} PRIVATE ${support})
        endif()
    endforeach()
endfunction()

# Lets `target` include the current folder's headers by their path in the project.
function(_telvo_expose_headers target scope)
    _telvo_current_folder()
    set(root "${PROJECT_BINARY_DIR}/include/${folder_target}")
    cmake_path(GET folder PARENT_PATH parent)
    file(MAKE_DIRECTORY "${root}/${parent}")
    file(CREATE_LINK "${CMAKE_CURRENT_SOURCE_DIR}" "${root}/${folder}" SYMBOLIC)
    target_include_directories(${target} ${scope} "${root}")
endfunction()

function(_telvo_use target scope)
    _telvo_current_folder()
    foreach(used IN LISTS ARGN)
        _telvo_check_layout("${folder}" "${used}")
        string(REPLACE "/" "_" used_target "${used}")
        target_link_libraries(${target} ${scope} ${used_target})
    endforeach()
endfunction()

# Compiles a set of headers once, for every target of one kind to reuse.
function(_telvo_precompile kind)
    cmake_parse_arguments(ARG "" "" "HEADERS;LINKS" ${ARGN})
    set(source "${PROJECT_BINARY_DIR}/precompiled/${kind}.cpp")
    file(CONFIGURE OUTPUT "${source}" CONTENT "")
    add_library(precompiled_${kind} OBJECT EXCLUDE_FROM_ALL "${source}")
    target_link_libraries(precompiled_${kind} PRIVATE ${ARG_LINKS})
    target_precompile_headers(precompiled_${kind} PRIVATE ${ARG_HEADERS})
endfunction()

set(TELVO_STANDARD_HEADERS
    <algorithm> <array> <chrono> <condition_variable> <deque> <functional> <map> <memory> <mutex>
    <optional> <ranges> <set> <span> <string> <thread> <unordered_map> <variant> <vector>)
_telvo_precompile(core HEADERS ${TELVO_STANDARD_HEADERS} <QtCore> LINKS Qt6::Core)
_telvo_precompile(widgets HEADERS ${TELVO_STANDARD_HEADERS} <QtWidgets> LINKS Qt6::Widgets)

# The moc step does not by itself notice a source that the folder has gained since it last ran.
function(_telvo_rescan_for_moc target)
    string(MD5 digest "${ARGN}")
    if(NOT digest STREQUAL "${TELVO_SOURCES_${target}}")
        file(REMOVE "${CMAKE_CURRENT_BINARY_DIR}/${target}_autogen/timestamp")
        set(TELVO_SOURCES_${target} ${digest} CACHE INTERNAL "")
    endif()
endfunction()

# `kind` is none, core or widgets.
function(_telvo_use_qt target scope kind)
    if(kind STREQUAL "none")
        return()
    elseif(kind STREQUAL "core")
        target_link_libraries(${target} ${scope} Qt6::Core)
    elseif(kind STREQUAL "widgets")
        target_link_libraries(${target} ${scope} Qt6::Widgets)
    else()
        message(FATAL_ERROR "${target}: QT must be none, core or widgets")
    endif()
    set_target_properties(${target} PROPERTIES AUTOMOC ON AUTORCC ON)
    target_precompile_headers(${target} REUSE_FROM precompiled_${kind})
endfunction()

# Puts a version of up to four numbers and a description into a program or shared library, where
# platform/core/version_info.h finds them. They default to the project's version and to `name`.
function(_telvo_embed_version target name version description)
    if(version STREQUAL "")
        set(version ${PROJECT_VERSION})
    elseif(NOT version MATCHES "^[0-9]+(\\.[0-9]+)?(\\.[0-9]+)?(\\.[0-9]+)?$")
        message(FATAL_ERROR "${target}: ${version} is not a version")
    endif()
    if(description STREQUAL "")
        set(description ${name})
    endif()
    set(source "${CMAKE_CURRENT_BINARY_DIR}/${target}_version.cpp")
    configure_file("${PROJECT_SOURCE_DIR}/cmake/version.cpp.in" "${source}" ESCAPE_QUOTES @ONLY)
    set_source_files_properties("${source}" PROPERTIES SKIP_AUTOGEN ON SKIP_PRECOMPILE_HEADERS ON)
    target_sources(${target} PRIVATE "${source}")
endfunction()

# telvo_library(QT none|core|widgets [SHARED <name> [VERSION <a.b.c.d>] [DESCRIPTION <text>]]
#               [USES <folder>...] [LINKS <library>...])
#
# Builds every source in and beneath the current folder, except programs' *main.cpp. A library that
# holds state for the whole process, and that a shared library uses, must itself be SHARED.
function(telvo_library)
    cmake_parse_arguments(ARG "" "QT;SHARED;VERSION;DESCRIPTION" "USES;LINKS" ${ARGN})
    _telvo_current_folder()
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS *.cpp *.h *.qrc)
    list(FILTER sources EXCLUDE REGEX "[/_]main\\.cpp$")
    if(ARG_SHARED)
        add_library(${folder_target} SHARED ${sources})
        set_target_properties(${folder_target} PROPERTIES OUTPUT_NAME ${ARG_SHARED})
        _telvo_embed_version(${folder_target} ${ARG_SHARED} "${ARG_VERSION}" "${ARG_DESCRIPTION}")
        # A fuzzing build's libraries take the sanitizers' and libFuzzer's run-time from the program.
        if(NOT TELVO_FUZZ)
            target_link_options(${folder_target} PRIVATE LINKER:--no-undefined)
        endif()
        if(NOT folder MATCHES "^(tests|bench)/")
            install(TARGETS ${folder_target} LIBRARY DESTINATION .)
        endif()
    else()
        add_library(${folder_target} STATIC ${sources})
    endif()
    _telvo_rescan_for_moc(${folder_target} ${sources})
    _telvo_expose_headers(${folder_target} PUBLIC)
    _telvo_use_qt(${folder_target} PUBLIC "${ARG_QT}")
    _telvo_use(${folder_target} PUBLIC ${ARG_USES})
    target_link_libraries(${folder_target} PUBLIC ${ARG_LINKS})
endfunction()

# The suite's own programs, without the tests.
add_custom_target(suite)

# telvo_program(<name> [MAIN <file>] [VERSION <a.b.c.d>] [DESCRIPTION <text>]
#               [USES <folder>...] [LINKS <library>...])
#
# Builds main.cpp over the current folder's library, if it has one. Programs of the tests and
# benchmarks land in tests/bin, the suite's own in bin.
function(telvo_program name)
    cmake_parse_arguments(ARG "" "MAIN;VERSION;DESCRIPTION" "USES;LINKS" ${ARGN})
    _telvo_current_folder()
    if(NOT ARG_MAIN)
        set(ARG_MAIN main.cpp)
    endif()
    add_executable(${name} ${ARG_MAIN})
    _telvo_link_sanitizer_support(${name})
    _telvo_embed_version(${name} ${name} "${ARG_VERSION}" "${ARG_DESCRIPTION}")
    if(TARGET ${folder_target})
        target_link_libraries(${name} PRIVATE ${folder_target})
    else()
        _telvo_expose_headers(${name} PRIVATE)
    endif()
    _telvo_use(${name} PRIVATE ${ARG_USES})
    target_link_libraries(${name} PRIVATE ${ARG_LINKS})
    if(folder MATCHES "^(tests|bench)/")
        set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${PROJECT_BINARY_DIR}/tests/bin")
    else()
        install(TARGETS ${name} RUNTIME DESTINATION .)
        add_dependencies(suite ${name})
    endif()
endfunction()
