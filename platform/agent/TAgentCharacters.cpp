/*
 * Owns the loaded characters as raw pointers in a vector: Load checks the connection, id
 * uniqueness and the file before appending, and Unload or the destructor deletes them.
 */
#include "TAgentCharacters.h"

#include "CharacterFile.h"
#include "Paths.h"
#include "TAgentCharacter.h"
#include "TMSAgent.h"

#include <QString>
#include <algorithm>

TAgentCharacters::TAgentCharacters(TMSAgent *agent) : agent_(agent) {}

TAgentCharacters::~TAgentCharacters()
{
    for (TAgentCharacter *c : items_)
        delete c;
}

int TAgentCharacters::Load(const std::string &id, const std::string &fileName)
{
    if (!agent_->Connected())
        return LoadNotConnected;
    // Ids compare case-insensitively, so "Peedy" is refused while "peedy" is loaded.
    for (TAgentCharacter *c : items_)
        if (QString::fromStdString(c->Id()).compare(QString::fromStdString(id), Qt::CaseInsensitive) == 0)
            return LoadIdInUse;
    const bool absolute = !fileName.empty() && (fileName[0] == '/' || fileName[0] == '\\');
    const std::string path = ResolvePath(absolute ? fileName : TMSAgent::CharacterFolder() + fileName);
    if (!FileExists(path))
        return LoadNoFile;
    CharacterFile file;
    if (!CharacterFile::Read(path, &file))
        return LoadBadFile;
    items_.push_back(new TAgentCharacter(agent_, id, file));
    return LoadOk;
}

void TAgentCharacters::Unload(TAgentCharacter *character)
{
    // A pointer not in the list, null included, is ignored, not deleted.
    const auto it = std::find(items_.begin(), items_.end(), character);
    if (it == items_.end())
        return;
    items_.erase(it);
    delete character;
}

TAgentCharacter *TAgentCharacters::Character(int index) const
{
    if (index < 0 || index >= Count())
        return nullptr;
    return items_[static_cast<std::size_t>(index)];
}
