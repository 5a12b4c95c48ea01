#pragma once

#include <algorithm>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

// A change someone can be told of: whoever cares subscribes a function and
// keeps the Subscription; the function is called on every notify() until the
// Subscription goes. A subscriber may unsubscribe (or others) while it is
// being told; the notifier and its subscriptions may go in either order.
template <class... Args>
class Notifier {
    struct Slot {
        int id;
        std::function<void(Args...)> fn;
    };
    struct Slots {
        std::vector<Slot> list;
        int nextId = 1;
    };

public:
    class Subscription {
    public:
        Subscription() = default;
        Subscription(Subscription&& o) noexcept : slots_(std::move(o.slots_)), id_(o.id_) {
            o.id_ = 0;
        }
        Subscription& operator=(Subscription&& o) noexcept {
            if (this != &o) {
                reset();
                slots_ = std::move(o.slots_);
                id_ = o.id_;
                o.id_ = 0;
            }
            return *this;
        }
        Subscription(const Subscription&) = delete;
        Subscription& operator=(const Subscription&) = delete;
        ~Subscription() { reset(); }
        // Stops the calls now.
        void reset() {
            if (auto slots = slots_.lock()) {
                auto& l = slots->list;
                l.erase(std::remove_if(l.begin(), l.end(),
                                       [this](const Slot& s) { return s.id == id_; }),
                        l.end());
            }
            slots_.reset();
            id_ = 0;
        }

    private:
        friend class Notifier;
        Subscription(std::weak_ptr<Slots> slots, int id) : slots_(std::move(slots)), id_(id) {}
        std::weak_ptr<Slots> slots_;
        int id_ = 0;
    };

    [[nodiscard]] Subscription subscribe(std::function<void(Args...)> fn) {
        const int id = slots_->nextId++;
        slots_->list.push_back({id, std::move(fn)});
        return Subscription(slots_, id);
    }

    void notify(Args... args) const {
        // Those subscribed when the notification starts are told, unless
        // they unsubscribe before their turn.
        const std::shared_ptr<Slots> keep = slots_;
        std::vector<int> ids;
        for (const Slot& s : keep->list) ids.push_back(s.id);
        for (int id : ids) {
            auto it = std::find_if(keep->list.begin(), keep->list.end(),
                                   [id](const Slot& s) { return s.id == id; });
            if (it == keep->list.end()) continue;
            auto fn = it->fn;  // the slot may go while it runs
            fn(args...);
        }
    }

    size_t subscribers() const { return slots_->list.size(); }

private:
    std::shared_ptr<Slots> slots_ = std::make_shared<Slots>();
};
