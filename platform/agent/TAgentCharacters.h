#pragma once
// The characters an agent has loaded, in the order they were loaded.
#include "AgentExport.h"
#include <string>
#include <vector>

class TMSAgent;
class TAgentCharacter;

class TUVILA_AGENT_EXPORT TAgentCharacters
{
public:
    enum LoadResult { LoadOk = 0, LoadNotConnected = 1, LoadNoFile = 2, LoadBadFile = 3, LoadIdInUse = 4 };

    explicit TAgentCharacters(TMSAgent *agent);
    ~TAgentCharacters();
    TAgentCharacters(const TAgentCharacters &) = delete;
    TAgentCharacters &operator=(const TAgentCharacters &) = delete;

    // 0 when the character was loaded under the id; the file name is taken in the character
    // folder unless it is absolute. Ids are unique without regard to letter case.
    int Load(const std::string &id, const std::string &fileName);
    // Stops the character's requests and frees it; an object not in the collection is left alone.
    void Unload(TAgentCharacter *character);

    int Count() const { return static_cast<int>(items_.size()); }
    TAgentCharacter *Character(int index) const; // nullptr outside 0 .. Count()-1

private:
    TMSAgent *agent_;
    std::vector<TAgentCharacter *> items_;
};
