-- Saved state, the device and the native SDK: a treasury that remembers, and a guard on the main thread.
local Page = { Title = "Saved state and the device" }

local HarvestNotice = 1
local listener

local function collectTaxes()
    -- The preference file is used from the start after its first save.
    if not StreamPrefs.Enabled then
        StreamPrefs.Enabled = true
        StreamPrefs.Load()
    end
    local gold = StreamPrefs.GetInt("gold", 100) + 25
    StreamPrefs.SetInt("gold", gold)
    StreamPrefs.Save()
    print(("  The treasury holds %d gold"):format(gold))
end

local function describeDevice()
    local banner = QelUtils.GetABRandomNumber(QelUtils.ABRandomIndex.LOADING) % 2 == 0 and "red" or "blue"
    print(("  %d processors and %d MB fly the %s banner"):format(
        SystemInfo.ProcessorCount, SystemInfo.SystemMemorySize, banner))
end

local function remindOfHarvest()
    LocalNotification.Send(HarvestNotice, 60, "Siege", "The harvest is in.")
    -- Ids that are listed here are withdrawn when the player comes back.
    Preferences.SetString("kalvento_notify_ids", tostring(HarvestNotice))
end

local function tryToLogIn()
    local answer
    function listener(json)
        answer = require("cjson").decode(json)
    end
    QelSDK.Instance:AddSdkCallBack(listener)
    QelSDK.Instance:Login(0)
    while not answer do
        Routine.Yield()
    end
    print("  Logging in: " .. (answer.error or "done"))
end

local function reportFrame()
    MainThreadDetect.SetFrameCount(Time.FrameCount)
end

-- A paused game has no frames, and that is no stall.
local function watchUnlessPaused(paused)
    if paused then
        MainThreadDetect.Stop()
    else
        MainThreadDetect.Start()
    end
end

function Page.Show()
    QelNotification.Instance.onAppPause = watchUnlessPaused
    UpdateBeat:Add(reportFrame)
    MainThreadDetect.Start()
    collectTaxes()
    describeDevice()
    remindOfHarvest()
    tryToLogIn()
end

function Page.Hide()
    QelNotification.Instance.onAppPause = nil
    MainThreadDetect.Stop()
    UpdateBeat:Remove(reportFrame)
    QelSDK.Instance:DeleteSdkCallBack(listener)
    LocalNotification.Cancel(HarvestNotice)
end

return Page
