-- Arabic dispatches in labels: joined, put in reading order, wrapped from the right and mirrored; beside them
-- Chinese and Korean ones, whose glyphs come from the fallback fonts of the game's font.
local Interface = require("interface")
local Page = { Title = "Right-to-left text" }

local BidiInterface = Bidi.BidiInterface
local V = Vector3.New

local castle = "قلعة"
local gold = "ذهب"
local peace = "سلام"

local dispatches = {
    peace .. " King Arthur!",
    castle .. " (" .. gold .. " 1,250)",
    "[ffcc00]" .. gold .. "[-] 500",
    "The " .. castle .. " has fallen",
}

-- A long one, to be wrapped from the right into the column.
local report = "[ffcc00]" .. castle .. "[-] " .. gold .. " " .. peace .. " " .. castle .. " " .. gold .. " "
    .. peace .. " " .. castle .. " 12 " .. gold

local eastern = {
    "[ffcc00]城堡[-]已经陷落，国王在等待。",
    "[ffcc00]성이[-] 함락되었습니다. 왕이 기다립니다.",
}

local function label(parent, text, x, y, width, rightToLeft)
    local made = WidgetTools.AddLabel(parent, FontsManager.Instance:GetFont(), "", 2)
    -- Shown from the right whatever the game's language, as an Arabic game shows all its labels.
    made.isCustomLabel = rightToLeft
    made.fontSize = 26
    made.pivot = WidgetPivot.TopLeft
    made.overflowMethod = LabelOverflow.ResizeHeight
    made.width = width
    made.text = text
    made.alignment = rightToLeft and TextAlignment.Right or TextAlignment.Left
    made.effectStyle, made.effectColor = LabelEffect.Shadow, Color.New(0, 0, 0, 0.8)
    made.Transform.LocalPosition = V(x, y, 0)
    return made
end

function Page.Show(pageRoot)
    for _, text in ipairs(dispatches) do
        local level = BidiInterface.GetBBCodeBaseLevel(text)
        local shown = BidiInterface.GetBBCodeDisplay(text, level)
        assert(shown ~= text, "the dispatch was not reordered")
        print(("  %s: %s"):format(level == 1 and "right to left" or "left to right", shown))
    end
    print("  a range, read from the right: " .. BidiInterface.GetDisplay(BidiInterface.AddALM("10-20"), 1))

    local ui = Interface.Open(pageRoot, Color.New(0.18, 0.14, 0.12, 1))
    local root = ui.SceneObject

    local y = 330
    for _, text in ipairs(dispatches) do
        local made = label(root, text, -600, y, 560, true)
        y = y - made.height - 14
    end
    local wrapped = label(root, report, -600, y - 10, 300, true)
    wrapped.color = Color.New(0.85, 0.95, 1, 1)
    assert(wrapped.processedText:find("\n"), "the report was not wrapped")

    y = 330
    for _, text in ipairs(eastern) do
        local made = label(root, text, 40, y, 560, false)
        assert(made.baseLevel == 0)
        y = y - made.height - 14
    end
    local narrow = label(root, eastern[1] .. eastern[2], 40, y - 10, 260, false)
    narrow.color = Color.New(0.85, 0.95, 1, 1)

    local font = FontsManager.Instance:GetFont()
    for _, character in ipairs({ "城", "陷", "성", "함", "ﻗ", "ﺐ" }) do
        assert(font:HasCharacter(character), "the game's font has no glyph for " .. character)
    end
    Routine.Yield()
end

return Page
