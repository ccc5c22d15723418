# The level table: the one place that says which folder is which library target at
# which level. The top-level CMakeLists.txt adds the folders in this order, kv_library
# refuses a dependency on a higher level, and the ctest case "levels.Includes"
# (cmake/CheckLevels.cmake) refuses an #include of a higher level's header.
#
# A folder may use its own headers and those of lower levels; the third column names
# the folders of its own level it may use as well. The reference server and shell
# have a table of their own below (KV_OUTER_TABLE); tests, bench and fuzz are not
# checked: they see only the headers of the targets they link.
#
# Each entry: "LEVEL FOLDER [SAME-LEVEL FOLDERS IT USES...]", folders from the project root.
set(KV_LEVEL_TABLE
  # Level 0: (depends on nothing of ours)
  "0 kvlanguage"
  "0 src/platform/system"
  "0 src/platform/automation src/platform/system"  # the ProgID registrations
  # Level 1: (only depends on Level 0)
  "1 src/moduleinterface"                          # what a shell holds of the module
  "1 src/platform/ui"
  "1 src/platform/dataset"
  # Level 2: (only depends on Level 1 and below)
  "2 src/environment"
  # Level 3: (only depends on Level 2 and below)
  "3 src/controls"
  # Level 4: (only depends on Level 3 and below)
  "4 src/framework/data"
  # Level 5: (only depends on Level 4 and below)
  "5 src/framework/rules"                          # the forms' widget-free rules and parsers
  "5 src/framework/forms src/framework/rules"      # the form chain and its dialogs
  # Level 6: (only depends on Level 5 and below)
  "6 src/conditions"
  "6 src/output"
  # Level 7: (only depends on Level 6 and below)
  "7 src/venq31"
  # Level 8: the module library Venq31c.so
  "8 src/module"
)

# The programs beside the module, the reference application server and the
# reference shell, are not levelled with it: each folder of theirs names every
# folder it may use besides its own ("FOLDER USES..."). The module never includes
# them (a folder of src/ may use only the level table's folders).
set(KV_OUTER_TABLE
  "appserver/database src/platform/automation"
  "appserver/demo appserver/database"
  # The server objects fill the demo company's tables on request.
  "appserver/objects appserver/database appserver/demo src/platform/automation src/platform/system"
  "appserver/daemon appserver/objects src/platform/automation"
  "appserver/main appserver/daemon appserver/objects appserver/database appserver/demo"
  # The work centre's services share the company database with the server.
  "shell/services appserver/database appserver/objects src/platform/automation"
  # `request` prints the query server's last request; `scheme list` reads the
  # user's saved conditions through the main server object.
  "shell/commands appserver/objects src/moduleinterface src/platform/automation"
  "shell shell/commands shell/services src/moduleinterface src/platform/automation"
)

# kv_outer_uses(FOLDER USES_VAR FOUND_VAR): the folders an outer FOLDER may use.
function(kv_outer_uses folder uses_var found_var)
  set(${found_var} FALSE PARENT_SCOPE)
  foreach(entry IN LISTS KV_OUTER_TABLE)
    string(REPLACE " " ";" fields "${entry}")
    list(POP_FRONT fields entry_folder)
    if(entry_folder STREQUAL folder)
      set(${uses_var} ${fields} PARENT_SCOPE)
      set(${found_var} TRUE PARENT_SCOPE)
      return()
    endif()
  endforeach()
endfunction()

# kv_outer_folders(VAR): every folder of the outer table.
function(kv_outer_folders var)
  set(folders "")
  foreach(entry IN LISTS KV_OUTER_TABLE)
    string(REPLACE " " ";" fields "${entry}")
    list(GET fields 0 folder)
    list(APPEND folders ${folder})
  endforeach()
  set(${var} ${folders} PARENT_SCOPE)
endfunction()

# kv_level_of(FOLDER LEVEL_VAR USES_VAR): the level of FOLDER (from the project root)
# and the same-level folders it may use; LEVEL_VAR is empty for a folder outside
# the table.
function(kv_level_of folder level_var uses_var)
  set(${level_var} "" PARENT_SCOPE)
  set(${uses_var} "" PARENT_SCOPE)
  foreach(entry IN LISTS KV_LEVEL_TABLE)
    string(REPLACE " " ";" fields "${entry}")
    list(POP_FRONT fields level entry_folder)
    if(entry_folder STREQUAL folder)
      set(${level_var} ${level} PARENT_SCOPE)
      set(${uses_var} ${fields} PARENT_SCOPE)
      return()
    endif()
  endforeach()
endfunction()

# kv_level_folders(VAR): every folder of the table, in order.
function(kv_level_folders var)
  set(folders "")
  foreach(entry IN LISTS KV_LEVEL_TABLE)
    string(REPLACE " " ";" fields "${entry}")
    list(GET fields 1 folder)
    list(APPEND folders ${folder})
  endforeach()
  set(${var} ${folders} PARENT_SCOPE)
endfunction()

# kv_may_use(FROM_FOLDER TO_FOLDER RESULT_VAR): TRUE when FROM may use TO by the table.
function(kv_may_use from to result_var)
  kv_level_of(${from} from_level from_uses)
  kv_level_of(${to} to_level to_uses)
  if("${from}" STREQUAL "${to}" OR (to_level LESS from_level) OR (to IN_LIST from_uses))
    set(${result_var} TRUE PARENT_SCOPE)
  else()
    set(${result_var} FALSE PARENT_SCOPE)
  endif()
endfunction()
