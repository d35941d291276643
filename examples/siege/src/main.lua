-- Siege, the sample game: one page for each part of the framework. The arrow keys turn the pages.
local Road = require("road")
-- A start that finds a whole update moves it into place before it loads the other scripts, and begins again
-- with the new ones.
if Road.FinishUpdate() then
    function main() end
    return
end
local Book = require("book")

local errors = 0

function __G__TRACKBACK_ERROR__(prefix, message, trace)
    errors = errors + 1
    print(prefix .. message .. "\n" .. trace)
    QelUtils.SetCrashReportLogException(message)
end

--- Saves what the last frame has left on the screen.
local function savePicture(number)
    local picture = QelUtils.CreateTexture2D(Screen.Width, Screen.Height, TextureFormat.RGB24, false)
    picture:ReadPixels(Rect.New(0, 0, picture.Width, picture.Height))
    local path = ("%s/%02d_%s.png"):format(os.getenv("SIEGE_TOUR"), number, Book.Names[number])
    local file = assert(io.open(path, "wb"))
    assert(file:write(QelUtils.EncodeToPNG(picture)))
    assert(file:close())
    Object.Destroy(picture)
end

local function tour()
    for number = 1, Book.PageCount do
        local showing, deadline = Book.Open(number), Time.RealTime + 120
        while coroutine.status(showing) ~= "dead" and Time.RealTime < deadline do
            Routine.Yield()
        end
        if coroutine.status(showing) ~= "dead" then
            Debug.LogError("The page did not finish.")
        end
        Routine.Yield()
        savePicture(number)
    end
    Book.Close()
    Routine.Yield()
    print(errors == 0 and "The tour is over, without errors." or "The tour met " .. errors .. " errors.")
end

local function turnPages()
    if Input.WasKeyPressed(KeyCode.Right) then
        Book.Turn(1)
    elseif Input.WasKeyPressed(KeyCode.Left) then
        Book.Turn(-1)
    elseif Input.WasKeyPressed(KeyCode.Escape) then
        QelUtils.QuitGame()
    end
end

--- Under the loading window: the update, and a restart into it; then the login, and the pages.
local function start()
    local cdn = os.getenv("SIEGE_WEB")
    if cdn and Road.Update(cdn) then
        return
    end
    local release = require("release")
    print(("Release %s: %s"):format(release.version, release.notes))
    if os.getenv("SIEGE_GAME") then
        local _, army = Road.LogIn("herald")
        print(("Logged in with %d soldiers"):format(army))
    end
    UIManager.Close("ui_loading")
    if os.getenv("SIEGE_TOUR") then
        Routine.Yield(Routine.Start(tour))
        QelUtils.QuitGame()
    else
        UpdateBeat:Add(turnPages)
        Book.Open(1)
    end
end

--- A device short of memory gets back what the scripts no longer use.
local function freeMemory()
    local before = collectgarbage("count")
    collectgarbage()
    print(("Low on memory: the scripts gave back %d KB"):format(before - collectgarbage("count")))
end

function main()
    Application.LowMemory = Application.LowMemory + freeMemory
    Routine.Start(start)
end
