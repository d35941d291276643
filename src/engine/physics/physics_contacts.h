#pragma once

// The contacts of the physics world, for the files of this folder only.

class btDispatcher;

/// Which colliders began, went on and stopped touching in each step, told to the components that listen.
namespace qel::PhysicsContacts {

/// Compares the touching pairs of the step that `dispatcher` has just made with those of the last step, and
/// tells the listeners. Listeners may destroy anything, the colliders too.
void Report(btDispatcher& dispatcher);

/// Forgets every pair, as the world closes.
void Clear();

}  // namespace qel::PhysicsContacts
