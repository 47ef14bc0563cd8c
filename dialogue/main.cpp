// sigillo: asks for the phrase of a sigil, prints its simplified form and, on request, its
// random anagrams.

#include <memory_resource>

#include "console/system.h"
#include "dialogue/dialogue.h"

int main() {
    return sigillo::run_on_system_console([](sigillo::Console& con) {
        return sigillo::run_dialogue(con, *std::pmr::new_delete_resource());
    });
}
