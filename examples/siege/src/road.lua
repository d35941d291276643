-- The road from the loading window to the game, for use inside a routine: bring the scripts and resources up
-- to the CDN's version list, then log in. A game can copy this module as it stands.
--
-- An update is fetched into a staging folder of the data directory and verified there. Only when every file
-- has arrived does it mark the folder ready and restart. The next start calls Road.FinishUpdate from the top
-- of main.lua, before it loads any other script: that moves a ready folder into the hot-update directory, the
-- list last, records the changed lazy bundles so that they are fetched when first used, and restarts into the
-- new scripts; a folder that is not ready is dropped. Killed anywhere, the game plays again wholly on the old
-- files or the new.
local await = require("await")
local cjson = require("cjson.safe")
local Session = require("protocol")

local Road = {}

local STAGING = "Update"
local READY = STAGING .. "/ready"
local STAGED_LIST = STAGING .. "/version.json"

--- Shows an alert until the player asks to try again.
local function askToRetry(title, message)
    local retried = await(function(done)
        UIManager.ShowConfirmAlert(title, message, "Retry", false, function()
            done(true)
        end)
    end)
    return retried
end

local function fetch(url)
    local response = await(function(done)
        local request = HttpRequest.Request(url, "GET")
        request:SetDisableCache(true)
        request:SetTimeout(20)
        request:AddCallback(done)
        request:Send()
    end)
    return response.IsSuccess and response.DataAsText or nil
end

--- The entries of a version list by path, or nil when the text is no list.
local function entries(text)
    local list = text and cjson.decode(text)
    if type(list) ~= "table" or type(list.resources) ~= "table" then
        return nil
    end
    local byPath = {}
    for _, entry in ipairs(list.resources) do
        byPath[entry.path] = entry
    end
    return byPath, list
end

-- The preference-file prefix of a lazy entry's record, by its type.
local LAZY_PREFIXES = {
    [2] = QelDef.LazyLuaDownloadPrefix,
    [3] = QelDef.LazyLz4DownloadPrefix,
    [4] = QelDef.LazyWebDownloadPrefix,
}

--- The entries of the staged list that differ from the current one; nil, with the reason, when the staged
--- update cannot be used.
local function stagedChanges(staged)
    if not staged then
        return nil, "its version list has no resources"
    end
    local current = entries(FileUtils.ReadResString("version.json")) or {}
    local changes = {}
    for path, entry in pairs(staged) do
        local old = current[path]
        if not old or tostring(old.md5):lower() ~= tostring(entry.md5):lower() then
            if entry.type == 1 and not FileUtils.IsFileInData(STAGING .. "/" .. path) then
                return nil, path .. " is missing"
            end
            changes[#changes + 1] = entry
        end
    end
    return changes
end

--- Moves a ready update into place: a file from the staging folder, or for a lazy bundle a record of its
--- new entry in place of its old copy. The list goes last, so that a move that was cut short finds the same
--- changes again. A folder that is not ready, or not whole, is dropped. True when the scripts changed, and a
--- restart into them has been asked for.
function Road.FinishUpdate()
    if not FileUtils.IsFileInData(READY) then
        FileUtils.DeleteFileDirectory(STAGING)
        return false
    end
    local text = FileUtils.ReadFileStringInData(STAGED_LIST)
    local changes, reason = stagedChanges(entries(text))
    if not changes then
        Debug.LogError("The staged update is dropped: " .. reason)
        FileUtils.DeleteFile(READY)
        FileUtils.DeleteFileDirectory(STAGING)
        return false
    end
    for _, entry in ipairs(changes) do
        if entry.type == 1 then
            FileUtils.CopyFile2Res(STAGING .. "/" .. entry.path, entry.path)
        elseif entry.type == 4 then
            -- Fetched by the new entry when it is first needed, never loaded from the old copy.
            FileUtils.DeleteRes(entry.path)
        end
        StreamPrefs.DeleteKey(QelDef.LazyWebDownloadPrefix .. entry.path)
        local prefix = LAZY_PREFIXES[entry.type]
        if prefix then
            entry.version = Application.Version
            StreamPrefs.SetString(prefix .. entry.path, cjson.encode(entry))
        end
    end
    if not StreamPrefs.Save() then
        Debug.LogError("The staged update waits for the next start: the lazy-download records were not saved")
        return false
    end
    FileUtils.WriteRes("version.json", text)
    FileUtils.DeleteFile(READY)
    FileUtils.DeleteFileDirectory(STAGING)
    QelApp.NeedRestart = true
    return true
end

--- Downloads what differs from the local list into the staging folder; false when a file did not come.
local function download(cdn, remote, remoteText)
    local current = entries(FileUtils.ReadResString("version.json")) or {}
    local wanted, total, changed = {}, 0, false
    for path, entry in pairs(remote) do
        local old = current[path]
        if not old or old.md5 ~= entry.md5 then
            changed = true
            -- A lazy bundle only gets a record, when the update is moved into place.
            if entry.type == 1 then
                wanted[#wanted + 1] = entry
                total = total + (entry.size or 0)
            end
        end
    end
    if not changed and next(current) then
        return true, false
    end
    UIManager.SetLoadingMessage(("Downloading %d files"):format(#wanted))
    local done, failed = 0, false
    local arrived = {}
    for _, entry in ipairs(wanted) do
        local url = ("%sres/%s.%s"):format(cdn, entry.res, entry.md5)
        ResManager.DownloadFile(url, entry.md5, entry.path, STAGING .. "/" .. entry.path, function(status)
                failed = failed or status ~= DownloadStatus.Success
                done = done + 1
                arrived[entry.path] = entry.size or 0
            end, function(_, _, bytes)
                arrived[entry.path] = bytes
            end)
    end
    while done < #wanted do
        local bytes = 0
        for _, size in pairs(arrived) do
            bytes = bytes + size
        end
        UIManager.SetLoadingProgress(total > 0 and bytes / total or 1, 1, false)
        UIManager.SetLoadingProgress(("%d of %d"):format(done, #wanted))
        Routine.Yield()
    end
    if failed then
        FileUtils.DeleteFileDirectory(STAGING)
        return false
    end
    FileUtils.WriteFile(STAGED_LIST, remoteText)
    FileUtils.WriteFile(READY, "")
    return true, true
end

--- Brings the game up to the CDN's list. Gives true when it asked for a restart into the new files.
function Road.Update(cdn)
    UIManager.SetLoadingVersion(Application.Version)
    FileUtils.DeleteFileDirectory(STAGING)
    -- Lazy bundles come from the same server, when they are first needed.
    QelUtils.SetCdnUrl(cdn .. "res/")
    -- Without it, the next start would take the downloads for those of an older package.
    StreamPrefs.SetString("__version__", Application.Version, true)
    while true do
        UIManager.SetLoadingMessage("Looking for updates")
        UIManager.SetLoadingProgress(0, false)
        local text = fetch(cdn .. "version.json")
        local remote = entries(text)
        if remote then
            local ok, changed = download(cdn, remote, text)
            if ok and changed then
                print("Updated to the CDN's " .. (cjson.decode(text).version or "list"))
                UIManager.SetLoadingMessage("Starting the new version")
                Road.FinishUpdate()
                QelApp.NeedRestart = true
                return true
            elseif ok then
                return false
            end
        end
        askToRetry("No connection", "The update server cannot be reached.")
    end
end

-- A restart leaves the game server's connection open, and the new scripts know nothing of it: the login's
-- connection carries this name, so that the next start can close the one that an earlier start left.
local LOGIN = "login session"

--- Logs in to the game server, and gives the session and the size of the army.
function Road.LogIn(player)
    local left = SceneObject.Find(LOGIN)
    if left then
        left:GetComponent(SocketConnection):Dispose()
    end
    while true do
        UIManager.SetLoadingMessage("Logging in")
        UIManager.SetLoadingProgress(1, 0.5, false)
        local session = Session.New()
        local ok, army = pcall(function()
            session:Connect()
            return session:Ask(Session.Login, player)
        end)
        if ok then
            session.connection.SceneObject.Name = LOGIN
            return session, army
        end
        session:Close()
        askToRetry("No connection", "The game server cannot be reached.")
    end
end

return Road
