-- HTTP and verified downloads: the day's dispatches come from the local server, and a forged one is refused.
local await = require("await")
local cjson = require("cjson")

local Page = { Title = "Dispatches over HTTP" }

local function fetchIndex(news)
    local response = await(function(done)
        local request = HttpRequest.Request(news .. "index.json", "GET")
        request:AddField("lang", QelUtils.GetGameLang())
        request:SetTimeout(10)
        request:AddCallback(done)
        request:Send()
    end)
    assert(response.IsSuccess, "the index did not come: status " .. response.StatusCode)
    return cjson.decode(response.DataAsText)
end

local function download(url, md5, file)
    local status = await(function(done)
        ResManager.DownloadFile(url, md5, file, file, done)
    end)
    return status == DownloadStatus.Success
end

function Page.Show()
    local news = assert(os.getenv("SIEGE_WEB"), "this page needs the servers that ./run starts") .. "news/"
    ResCache.SetUseThreadDownload(true)

    local index = fetchIndex(news)
    for _, dispatch in ipairs(index) do
        local file = "news/" .. dispatch.name
        assert(download(news .. dispatch.name, dispatch.md5, file), file .. " did not come")
        print(("  %s: %s"):format(dispatch.name, FileUtils.ReadFileStringInData(file):match("[^\n]*")))
    end

    local file = "news/" .. index[1].name
    local genuine = FileUtils.ReadFileStringInData(file)
    assert(not download(news .. index[2].name, index[1].md5, file), "a forgery passed")
    assert(FileUtils.ReadFileStringInData(file) == genuine, "a forgery replaced " .. file)
    print("  A forged " .. index[1].name .. " fails its MD5, and the genuine one stays.")
end

return Page
