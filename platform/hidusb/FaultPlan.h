#pragma once

#include <deque>
#include <map>
#include <string>

// The faults and delays a test has asked for. Guarded by the library's lock.
class FaultPlan
{
public:
    static bool CanFail(const std::string &function);
    void FailNext(const std::string &function, int count);
    // True (and one fewer left) when this call is to fail.
    bool TakeFailure(const std::string &function);

    void DelayIdentity(const std::string &path, int count);
    bool TakeIdentityDelay(const std::string &path);

    // Searches that list every device found, however few paths were asked for.
    void OverfillSearches(int count);
    bool TakeOverfilledSearch();

    // The replies the next raw exchanges give (HidSimRawReply values).
    void ScriptRawReplies(std::deque<int> replies);
    // The next scripted reply, or the true one when none is left.
    int TakeRawReply();

private:
    static bool Take(std::map<std::string, int> &counters, const std::string &key);

    std::map<std::string, int> failures;
    std::map<std::string, int> identityDelays;
    int overfilledSearches = 0;
    std::deque<int> rawReplies;
};
