/*
 * Keeps the storage behind mpv_node values in deques, whose push_back never moves existing
 * elements, so every pointer handed out earlier stays valid as the tree grows. A caller builds
 * leaves first, nests them with array or map, then hands the root node to libmpv while this tree
 * is still alive.
 */
#pragma once

#include <mpv/client.h>

#include <QByteArray>

#include <deque>
#include <utility>
#include <vector>

// Builds mpv_node trees for commands and node-valued properties; the tree owns every string and list it points
// to and must outlive the call that reads it (libmpv copies what it keeps).
class MpvNodeTree {
public:
    mpv_node string(QByteArray text) {
        // The node points into the bytes of the stored copy, so it stays valid only while this
        // tree exists.
        m_strings.push_back(std::move(text));
        mpv_node n{};
        n.format = MPV_FORMAT_STRING;
        n.u.string = m_strings.back().data();
        return n;
    }
    mpv_node flag(bool value) {
        mpv_node n{};
        n.format = MPV_FORMAT_FLAG;
        n.u.flag = value ? 1 : 0;
        return n;
    }
    mpv_node number(double value) {
        mpv_node n{};
        n.format = MPV_FORMAT_DOUBLE;
        n.u.double_ = value;
        return n;
    }
    mpv_node integer(int64_t value) {
        mpv_node n{};
        n.format = MPV_FORMAT_INT64;
        n.u.int64 = value;
        return n;
    }
    mpv_node array(std::vector<mpv_node> items) {
        m_values.push_back(std::move(items));
        // The list points at the vector already stored in the tree, not at the argument; an array
        // has no keys, hence null.
        m_lists.push_back(mpv_node_list{int(m_values.back().size()), m_values.back().data(), nullptr});
        mpv_node n{};
        n.format = MPV_FORMAT_NODE_ARRAY;
        n.u.list = &m_lists.back();
        return n;
    }
    mpv_node map(const std::vector<std::pair<QByteArray, mpv_node>> &entries) {
        std::vector<mpv_node> values;
        std::vector<char *> keys;
        for (const auto &[key, value] : entries) {
            // Each key is copied into the tree and keys[i] names values[i], so two entries give a
            // list with num 2.
            m_strings.push_back(key);
            keys.push_back(m_strings.back().data());
            values.push_back(value);
        }
        m_values.push_back(std::move(values));
        m_keys.push_back(std::move(keys));
        m_lists.push_back(mpv_node_list{int(m_values.back().size()), m_values.back().data(), m_keys.back().data()});
        mpv_node n{};
        n.format = MPV_FORMAT_NODE_MAP;
        n.u.list = &m_lists.back();
        return n;
    }

private:
    std::deque<QByteArray> m_strings;
    std::deque<std::vector<mpv_node>> m_values;
    std::deque<std::vector<char *>> m_keys;
    std::deque<mpv_node_list> m_lists;
};
