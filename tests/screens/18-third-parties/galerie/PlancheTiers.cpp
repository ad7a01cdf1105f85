// The gallery sheets of the third-party screens.
