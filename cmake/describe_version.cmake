# The program's version: "git describe" of the checkout it is built from (a
# leading "v" dropped), the fallback followed by "-g" and the commit when no
# tag is reachable, and the fallback alone outside a git checkout or without
# git.

function(contourplot_describe_version source_dir fallback out_var)
  set(version "${fallback}")
  find_package(Git QUIET)
  if(GIT_FOUND)
    execute_process(COMMAND "${GIT_EXECUTABLE}" describe --tags
                    WORKING_DIRECTORY "${source_dir}" RESULT_VARIABLE failed
                    OUTPUT_VARIABLE described OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    if(NOT failed AND described MATCHES "^v?([0-9].*)$")
      set(version "${CMAKE_MATCH_1}")
    else()
      execute_process(COMMAND "${GIT_EXECUTABLE}" rev-parse --short HEAD
                      WORKING_DIRECTORY "${source_dir}" RESULT_VARIABLE failed
                      OUTPUT_VARIABLE commit OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
      if(NOT failed AND commit MATCHES "^[0-9a-f]+$")
        set(version "${fallback}-g${commit}")
      endif()
    endif()
  endif()
  set(${out_var} "${version}" PARENT_SCOPE)
endfunction()

# A Debian package version made from it: "1.2-3-gabc" becomes "1.2+3+gabc"
# (a hyphen would start the Debian revision).
function(contourplot_debian_version version out_var)
  string(REPLACE "-" "+" debian "${version}")
  set(${out_var} "${debian}" PARENT_SCOPE)
endfunction()

# The files git changes when the checkout moves to another commit, for the
# build to describe the version again; empty outside a git checkout.
function(contourplot_git_head_files source_dir out_var)
  set(files "")
  find_package(Git QUIET)
  if(GIT_FOUND)
    execute_process(COMMAND "${GIT_EXECUTABLE}" rev-parse --git-path HEAD --git-path logs/HEAD
                            --git-path packed-refs
                    WORKING_DIRECTORY "${source_dir}" RESULT_VARIABLE failed
                    OUTPUT_VARIABLE paths OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    if(NOT failed)
      string(REPLACE "\n" ";" paths "${paths}")
      foreach(path IN LISTS paths)
        get_filename_component(path "${path}" ABSOLUTE BASE_DIR "${source_dir}")
        # Only files that exist: the build cannot depend on a missing one.
        if(EXISTS "${path}")
          list(APPEND files "${path}")
        endif()
      endforeach()
    endif()
  endif()
  set(${out_var} "${files}" PARENT_SCOPE)
endfunction()
