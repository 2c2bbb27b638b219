/*
 * Stores texts and lists in sets, whose elements never move, so returned pointers survive later
 * insertions and equal entries are shared.
 */
#include "PathPool.h"

const char *PathPool::Intern(const std::string &path)
{
    std::lock_guard<std::mutex> lock(mutex);
    return texts.insert(path).first->c_str();
}

const char *const *PathPool::List(const std::vector<const char *> &paths)
{
    static const char *const empty[1] = {nullptr};
    if (paths.empty())
        return empty;
    std::lock_guard<std::mutex> lock(mutex);
    return lists.insert(paths).first->data();
}
