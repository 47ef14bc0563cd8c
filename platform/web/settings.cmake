# Exceptions only for the tests, whose scripted console reports output failures by them; the
# page's program throws nothing, and a throw there would only abort. Nor does it need RTTI,
# whose code Asyncify would instrument too.
if(BUILD_TESTING)
    add_compile_options(-fexceptions)
    add_link_options(-fexceptions)
else()
    add_compile_options(-fno-exceptions -fno-rtti)
endif()
