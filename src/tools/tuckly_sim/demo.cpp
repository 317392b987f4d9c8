#include "demo.h"

#include <ostream>

#include "menubar/item_model.h"
#include "sim/machine.h"
#include "sim/script/script_commands.h"
#include "sim/script/script_session.h"

namespace tuckly::tool {

namespace {

// A person's name for an item on the bar.
std::string itemName(sim::Machine& machine, const sim::BarItem& item) {
    switch (item.kind) {
        case sim::BarItemKind::clock:
            return "Clock";
        case sim::BarItemKind::systemItem:
            for (const SystemItem& system : systemItemCatalogue()) {
                if (item.systemItemKey && system.key == *item.systemItemKey)
                    return system.title;
            }
            return item.key;
        case sim::BarItemKind::ownItem:
            return "[Tuckly]";
        case sim::BarItemKind::appItem:
            if (auto app = machine.desktop().apps().find(item.owner))
                return app->config.name;
            return item.key;
    }
    return item.key;
}

std::string joined(const std::vector<std::string>& names, const char* separator) {
    std::string text;
    for (const auto& name : names)
        text += (text.empty() ? "" : separator) + name;
    return text;
}

void printMenuBar(sim::Machine& machine, std::ostream& out) {
    std::vector<std::string> onBar;
    std::vector<std::string> offBar;
    for (const sim::BarItem& item : machine.menuBarLayout())
        (item.onBar ? onBar : offBar).push_back(itemName(machine, item));
    out << "    menu bar: " << joined(onBar, "  ") << "\n";
    out << "    hidden:   " << (offBar.empty() ? "nothing" : joined(offBar, ", ")) << "\n";
    if (auto toggle = machine.toggle(); toggle && toggle->button) {
        const auto& image = toggle->button->image;
        const std::string& tooltip = toggle->button->toolTip;
        out << "    toggle:   " << (image ? image->name : "no image") << "  \""
            << tooltip.substr(0, tooltip.find('\n')) << "\"\n";
    }
}

void printOpenUi(sim::Machine& machine, std::ostream& out) {
    if (const sim::MenuRecord* menu = machine.openMenu())
        out << "    open menu: " << joined(menu->titles(), " | ") << "\n";
    if (const sim::AlertRecord* alert = machine.openAlert())
        out << "    open alert: \"" << alert->alert.messageText << "\" ["
            << joined(alert->buttons, ", ") << "]\n";
}

}  // namespace

int runDemo(sim::MockRunLoop& loop, sim::Machine& machine, std::ostream& out) {
    const std::vector<DemoStep>& steps = demoSteps();
    std::size_t next = 0;
    const DemoStep* current = nullptr;

    out << "Tuckly on a simulated Mac: the demo script (mock time; each '>' line is a command of\n"
           "`tuckly-sim script`, each '<' line its answer).\n";
    auto input = [&]() -> std::optional<std::string> {
        if (next == steps.size())
            return std::nullopt;
        current = &steps[next++];
        if (current->caption)
            out << "\n" << current->caption << "\n";
        out << "  > " << current->command << "\n";
        return std::string(current->command);
    };
    auto output = [&](const sim::OrderedJson& answer) {
        out << "  < " << sim::toJsonLine(answer) << "\n";
        printOpenUi(machine, out);
        if (current && current->showsMenuBar)
            printMenuBar(machine, out);
    };

    sim::ScriptSession session(loop, machine, input, output, sim::scriptCommands());
    session.run();
    out << "\nAfter the app has ended:\n";
    printMenuBar(machine, out);
    out << "\nEnd of the demo.\n";
    out.flush();
    return out ? 0 : 1;
}

}  // namespace tuckly::tool
