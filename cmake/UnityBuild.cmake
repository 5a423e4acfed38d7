# Unity builds: the libraries' sources are compiled a few at a time as one translation unit, so the
# headers and inline code they share are parsed and compiled once per batch instead of once per file
# (about half of their compile time). Names in anonymous namespaces must therefore be unique within
# a library: name them after what the file is about. scripts/compile_db.py gives tools such as
# clang-tidy a command per source file again.
option(ORVANE_UNITY_BUILD "Compile each library's sources in batches (unity build)" ON)

function(orvane_unity_build target)
  if(ORVANE_UNITY_BUILD)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 8)
  endif()
endfunction()
