// An ordered map kept as a splay tree: every lookup or insertion first
// splays the key (or its nearest neighbour) to the root. The map owns its
// values and deletes them when they are replaced or the map is destroyed;
// keys are plain values compared by a function.
#pragma once

template <typename K, typename V>
class splay_map {
public:
    typedef int (*compare_function)(K, K);

    struct node {
        K key;
        V* value;
        node* left;
        node* right;
    };

    explicit splay_map(compare_function compare) : compare_(compare) {}
    ~splay_map() { destroy(); }
    splay_map(const splay_map&) = delete;
    splay_map& operator=(const splay_map&) = delete;

    bool empty() const { return !root_; }

    // The value of key, or null.
    V* lookup(K key)
    {
        if (!root_)
            return nullptr;
        splay(key);
        return compare_(root_->key, key) == 0 ? root_->value : nullptr;
    }

    // Inserts or replaces (deleting the old value).
    void insert(K key, V* value)
    {
        if (root_) {
            splay(key);
            const int order = compare_(root_->key, key);
            if (order == 0) {
                delete root_->value;
                root_->value = value;
                return;
            }
            node* added = new node{key, value, nullptr, nullptr};
            if (order < 0) {
                added->left = root_;
                added->right = root_->right;
                root_->right = nullptr;
            } else {
                added->right = root_;
                added->left = root_->left;
                root_->left = nullptr;
            }
            root_ = added;
            return;
        }
        root_ = new node{key, value, nullptr, nullptr};
    }

    // The node of the smallest key, or null.
    node* minimum() const
    {
        node* n = root_;
        if (!n)
            return nullptr;
        while (n->left)
            n = n->left;
        return n;
    }

    // The node of the smallest key greater than key, or null.
    node* successor(K key)
    {
        if (!root_)
            return nullptr;
        splay(key);
        if (compare_(root_->key, key) > 0)
            return root_;
        node* n = root_->right;
        if (!n)
            return nullptr;
        while (n->left)
            n = n->left;
        return n;
    }

private:
    // Top-down splay: afterwards the root holds key or its nearest neighbour.
    void splay(K key)
    {
        node header{};
        node* left_tree = &header;
        node* right_tree = &header;
        node* t = root_;
        for (;;) {
            const int order = compare_(key, t->key);
            if (order < 0) {
                if (!t->left)
                    break;
                if (compare_(key, t->left->key) < 0) {
                    node* child = t->left;
                    t->left = child->right;
                    child->right = t;
                    t = child;
                    if (!t->left)
                        break;
                }
                right_tree->left = t;
                right_tree = t;
                t = t->left;
            } else if (order > 0) {
                if (!t->right)
                    break;
                if (compare_(key, t->right->key) > 0) {
                    node* child = t->right;
                    t->right = child->left;
                    child->left = t;
                    t = child;
                    if (!t->right)
                        break;
                }
                left_tree->right = t;
                left_tree = t;
                t = t->right;
            } else {
                break;
            }
        }
        left_tree->right = t->left;
        right_tree->left = t->right;
        t->left = header.right;
        t->right = header.left;
        root_ = t;
    }

    // Without recursion: left children are rotated up until none is left,
    // so a degenerate tree cannot exhaust the stack.
    void destroy()
    {
        node* n = root_;
        while (n) {
            if (n->left) {
                node* child = n->left;
                n->left = child->right;
                child->right = n;
                n = child;
                continue;
            }
            node* next = n->right;
            delete n->value;
            delete n;
            n = next;
        }
        root_ = nullptr;
    }

    compare_function compare_;
    node* root_ = nullptr;
};
