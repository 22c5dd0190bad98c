# The include folders of an area: its root and every sub-folder that holds headers, so a
# module includes another by its file name wherever the two live.
function(wq_area_include_dirs area out)
  set(dirs ${WQ_SOURCE_ROOT}/${area})
  file(GLOB_RECURSE headers CONFIGURE_DEPENDS ${WQ_SOURCE_ROOT}/${area}/*.h)
  foreach(h IN LISTS headers)
    get_filename_component(d ${h} DIRECTORY)
    list(APPEND dirs ${d})
  endforeach()
  list(REMOVE_DUPLICATES dirs)
  set(${out} ${dirs} PARENT_SCOPE)
endfunction()
