-- Bundles: the garrison comes from templates in the package, and the winter map from the server on first use.
local await = require("await")

local Page = { Title = "A garrison for the winter pass" }

local Map = "maps/winter/pass.scene"

local function fetchMap()
    if ResManager.IsLocalAsset(Map) then
        print("  The map is on the device.")
        return
    end
    local bytes = 0
    local status = await(function(done)
        ResCache.DownloadAssets("winter", { Map }, done, function(_, downloaded)
            bytes = downloaded
        end)
    end)
    assert(status == DownloadStatus.Success, "the map did not come")
    print(("  The map was left out of the package; %d bytes came from the server."):format(bytes))
end

local function man(post)
    local knight = ResCache.AddSceneObject(post, "units/garrison/knight")
    local _, archer, loader = await(function(done)
        ResCache.AddSceneObjectAsync(post, "units/garrison/archer", done)
    end)
    print(("  %s: a %s and an %s"):format(post.Name, knight.Name, archer.Name))
    return loader
end

function Page.Show()
    local web = assert(os.getenv("SIEGE_WEB"), "this page needs the servers that ./run starts")
    QelUtils.SetCdnUrl(web .. "res/")
    fetchMap()

    local scene = await(function(done)
        SceneUtils.LoadSceneAsync("pass", Map, SceneLoadMode.Additive, done)
    end)
    local archers
    for _, post in ipairs(scene:GetRootObjects()) do
        archers = man(post)
    end
    print(("  The archers share one loader, with %d references."):format(archers.RefCount))

    await(function(done)
        SceneUtils.UnloadScene("pass", done)
    end)
    assert(archers.RefCount == 0, "a reference outlived its archer")
    print("  The pass is given up, and every reference is back.")
end

function Page.Hide()
    SceneUtils.SceneLoadedCallback = nil
    ResCache.CancelDownload("winter")
    if SceneUtils.HasLoadedScene("pass") then
        SceneUtils.UnloadScene("pass")
    end
end

return Page
