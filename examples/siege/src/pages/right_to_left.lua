-- Arabic dispatches, turned from the order they are written in into the order they are drawn in.
local Page = { Title = "Right-to-left text" }

local BidiInterface = Bidi.BidiInterface

local castle = "قلعة"
local gold = "ذهب"
local peace = "سلام"

local dispatches = {
    peace .. " King Arthur!",
    castle .. " (" .. gold .. " 1,250)",
    "[ffcc00]" .. gold .. "[-] 500",
    "The " .. castle .. " has fallen",
}

function Page.Show()
    for _, text in ipairs(dispatches) do
        local level = BidiInterface.GetBBCodeBaseLevel(text)
        local shown = BidiInterface.GetBBCodeDisplay(text, level)
        assert(shown ~= text, "the dispatch was not reordered")
        print(("  %s: %s"):format(level == 1 and "right to left" or "left to right", shown))
    end
    print("  a range, read from the right: " .. BidiInterface.GetDisplay(BidiInterface.AddALM("10-20"), 1))
end

return Page
