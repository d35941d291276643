-- Shows one page at a time.
local names = require("pages")

local Book = { PageCount = #names, Names = names }
local current

function Book.Close()
    if not current then
        return
    end
    local closing = current
    current = nil
    if closing.showing then
        Routine.Stop(closing.showing)
    end
    if closing.page.Hide then
        closing.page.Hide()
    end
    Object.DestroyNow(closing.root)
end

--- Returns the routine that builds the page.
function Book.Open(number)
    Book.Close()
    local name = names[number]
    local page = require("pages." .. name)
    print(("Page %d of %d: %s"):format(number, #names, page.Title))
    current = { number = number, page = page, root = SceneObject.New(name) }
    current.showing = Routine.Start(page.Show, current.root)
    return current.showing
end

function Book.Turn(step)
    Book.Open((current.number + step - 1) % #names + 1)
end

return Book
