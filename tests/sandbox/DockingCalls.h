#pragma once
// The docking requests as the client builds them (pairs in the client's order), and the answer
// rules it applies, for the sandbox's docking tests. Texts are GBK.
#include "protocol/PlatformClient.h"
#include "text/Text.h"

#include <string>
#include <string_view>
#include <vector>

namespace orvane::sandboxtest {

// zh, mm, the pairs, then key: the body of most keyed docking requests.
inline Params keyedBody(const PlatformClient& client, Params pairs = {}, Params afterKey = {})
{
    Params body{{"zh", client.credentials().account}, {"mm", client.credentials().password}};
    body.insert(body.end(), pairs.begin(), pairs.end());
    body.push_back({"key", client.key()});
    body.insert(body.end(), afterKey.begin(), afterKey.end());
    return body;
}

inline std::string dockingList(const PlatformClient& client)
{
    return client.form(RequestKind::ReadOnly, "?u=vip", keyedBody(client));
}

inline std::string joinDocking(const PlatformClient& client, const std::string& code)
{
    return client.form(
        RequestKind::Changing, "?u=addvip",
        {{"zh", client.credentials().account}, {"mm", client.credentials().password}, {"djm", code}});
}

inline std::string pauseProjectDockings(const PlatformClient& client, const std::string& codePart)
{
    return client.form(RequestKind::Changing, "?u=xg_myvip", keyedBody(client, {{"djm", codePart}}));
}

inline std::string setDockingState(const PlatformClient& client, const std::string& code,
                                   const std::string& state)
{
    return client.form(RequestKind::Changing, "?u=xg_vip",
                       keyedBody(client, {{"djm", code}}, {{"zt", state}}));
}

inline std::string deleteDocking(const PlatformClient& client, const std::string& code)
{
    return client.form(RequestKind::Changing, "?u=delvip", keyedBody(client, {{"djm", code}}));
}

inline std::string setDockingRemark(const PlatformClient& client, const std::string& code,
                                    const std::string& remark)
{
    return client.form(RequestKind::Changing, "?u=bz_vip",
                       keyedBody(client, {{"djm", code}}, {{"bz", remark}}));
}

inline std::string dockingOfNumber(const PlatformClient& client, const std::string& phone)
{
    return client.form(RequestKind::ReadOnly, "?u=getvipid", keyedBody(client, {{"sjh", phone}}));
}

inline std::string setTakeCard(const PlatformClient& client, const std::string& flag)
{
    return client.form(
        RequestKind::Changing, "?u=newqx",
        {{"zh", client.credentials().account}, {"mm", client.credentials().password}, {"qx", flag}});
}

inline std::string releaseDockingNumbers(const PlatformClient& client, const std::string& code)
{
    return client.action(RequestKind::Changing, "cancelAllRecvvip", {{"uid", code}});
}

// The join answer as the client judges it: the first of "-1", "-2", "-3" and "1" it contains.
inline std::string joinStatus(std::string_view answer)
{
    for (const char* word : {"-1", "-2", "-3", "1"}) {
        if (contains(answer, word)) {
            return word;
        }
    }
    return "failed";
}

// A list answer cut into rows and cells.
inline std::vector<std::vector<std::string>> listRows(std::string_view answer, std::string_view rowMarker,
                                                      std::string_view cellMarker)
{
    std::vector<std::vector<std::string>> rows;
    for (const std::string& row : splitText(answer, rowMarker)) {
        rows.push_back(splitText(row, cellMarker));
    }
    return rows;
}

inline std::vector<std::vector<std::string>> dockingRows(const PlatformClient& client)
{
    return listRows(dockingList(client), "</br></br>", "</td></td>");
}

} // namespace orvane::sandboxtest
