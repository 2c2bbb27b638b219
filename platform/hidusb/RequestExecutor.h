#pragma once

#include "PairingService.h"
#include "SimReport.h"
#include "SimWorld.h"

#include <map>
#include <string>

// What the simulated receiver and mouse do with a request on the report
// connection. Called with the library's lock held.
class RequestExecutor : public RequestTarget
{
public:
    RequestExecutor(SimWorld &world, PairingService &pairing, std::map<std::string, int> &lastVersions);

    bool CanAnswer(const SimRequest &request, const std::string &path) override;
    void Answer(const SimRequest &request, const std::string &path, std::vector<SimReport> *reports) override;

    static bool ForReceiver(RequestKind kind);

private:
    static SimReport FlashRead(const SimMouse &mouse, uint8_t address, std::size_t length);
    void AnswerMouse(const SimRequest &request, const std::string &path, SimMouse &mouse,
                     std::vector<SimReport> *reports);
    static SimReport Failure(RequestKind kind);

    SimWorld &world;
    PairingService &pairing;
    std::map<std::string, int> &lastVersions;
};
