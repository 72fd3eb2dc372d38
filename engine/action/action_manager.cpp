// Runs actions on nodes. Entries are stepped in the order they were started; an entry
// started during an update waits for the next frame. Stopped entries are destroyed
// only after the update loop, so an action may stop itself (or remove its node)
// from inside its own call-back.

#include <algorithm>

#include "action/action.h"

namespace engine {
namespace {

// One run. Each entry has its own heap allocation because the action keeps a pointer to the token,
// which must stay put while the entry list grows.
struct Entry {
    Node* target = nullptr;
    ActionPtr action;
    RunToken token;
};

class ActionManager {
public:
    static ActionManager& shared() {
        static ActionManager m;
        return m;
    }

    Action* run(Node* node, ActionPtr action) {
        if (!node || !action) return nullptr;
        auto e = std::make_unique<Entry>();
        e->target = node;
        e->action = std::move(action);
        // Start state is captured here, at the call, but nothing is stepped until the next update.
        e->action->start(node, &e->token);
        node->attachments().actions++;
        Action* raw = e->action.get();
        entries_.push_back(std::move(e));
        return raw;
    }

    template <class Pred>
    void stopIf(Pred pred) {
        for (auto& e : entries_)
            if (e->token.alive && pred(*e)) kill(*e);
        // Inside an update the loop still holds references to entries, so erasing is left to the
        // end of that update.
        if (depth_ == 0) compact();
    }

    void update(double dt) {
        ++depth_;
        // The count is fixed up front, so entries added by call-backs are not stepped in this
        // pass.
        const std::size_t n = entries_.size();
        for (std::size_t i = 0; i < n; ++i) {
            Entry& e = *entries_[i];
            // An action whose node is not running is paused, not ended.
            if (!e.token.alive || !e.target->isRunning()) continue;
            // The step may have stopped its own entry; testing alive again keeps the node's action
            // count from dropping twice.
            if (e.action->step(dt) >= 0 && e.token.alive) kill(e);
        }
        --depth_;
        if (depth_ == 0) compact();
    }

    std::size_t size() const { return entries_.size(); }

private:
    // Callers must check that the entry is alive first. The target is written to, so the node must
    // still exist.
    static void kill(Entry& e) {
        e.token.alive = false;
        e.target->attachments().actions--;
    }
    void compact() {
        std::erase_if(entries_, [](const std::unique_ptr<Entry>& e) { return !e->token.alive; });
    }

    std::vector<std::unique_ptr<Entry>> entries_;
    int depth_ = 0;
};

void releaseNode(Node* node) {
    if (node->attachments().actions > 0)
        ActionManager::shared().stopIf([node](const Entry& e) { return e.target == node; });
}

ActionManager& manager() {
    // The static initialiser registers the clean-up hook once, before the first action can run.
    static bool hooked = (addNodeCleanupHook(&releaseNode), true);
    (void)hooked;
    return ActionManager::shared();
}

}  // namespace

Action* runAction(Node* node, ActionPtr action) { return manager().run(node, std::move(action)); }

void stopAllActions(Node* node) {
    if (node && node->attachments().actions > 0)
        manager().stopIf([node](const Entry& e) { return e.target == node; });
}

void stopAction(Action* action) {
    // The pointer is only compared, never followed, so an action that has already been destroyed
    // is not read.
    if (action) manager().stopIf([action](const Entry& e) { return e.action.get() == action; });
}

void stopActionByTag(Node* node, int tag) {
    // Stops every action on the node with this tag, not just the first.
    if (node && node->attachments().actions > 0)
        manager().stopIf([&](const Entry& e) { return e.target == node && e.action->tag() == tag; });
}

bool isRunningAnyAction(const Node* node) { return node && node->attachments().actions > 0; }
int runningActionCount(const Node* node) { return node ? node->attachments().actions : 0; }

void updateActions(double dt) { manager().update(dt); }
std::size_t liveActionCount() { return manager().size(); }

}  // namespace engine
