// A GCC plugin that turns off the SH back end's sh_treg_combine passes, for
// the kernel's build. Debian 12's gcc-12 for sh4 (12.2.0) miscompiles in
// them at -O1 and above: the pass after split1 takes a register's load from
// memory for a store of the inverted T bit, and deletes the test of the
// loaded value before a branch, which then tests whatever T an earlier
// comparison left (docs/architectures.md shows it). No option of the
// compiler turns them off: -fdisable-rtl- does not know a pass that the
// back end adds after the options are read, and -O0 the kernel refuses. The
// passes only optimize; without them the code keeps its tests.
#include "gcc-plugin.h"
#include "plugin-version.h"
#include "tree-pass.h"

#include <cstring>

int plugin_is_GPL_compatible;

static void keep_tests(void *gate_status, void *)
{
    if (current_pass && current_pass->name && std::strncmp(current_pass->name, "sh_treg_combine", 15) == 0)
        *static_cast<bool *>(gate_status) = false;
}

int plugin_init(plugin_name_args *plugin, plugin_gcc_version *version)
{
    if (!plugin_default_version_check(version, &gcc_version))
        return 1;
    register_callback(plugin->base_name, PLUGIN_OVERRIDE_GATE, keep_tests, nullptr);
    return 0;
}
