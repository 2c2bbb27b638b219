#pragma once

#include <mutex>
#include <set>
#include <string>
#include <vector>

// Keeps every path text and path list the finder hands out alive for the
// life of the process: the program keeps such a pointer as its device path.
class PathPool
{
public:
    const char *Intern(const std::string &path);
    // A stable array holding these (interned) texts.
    const char *const *List(const std::vector<const char *> &paths);

private:
    std::mutex mutex;
    std::set<std::string> texts;
    std::set<std::vector<const char *>> lists;
};
