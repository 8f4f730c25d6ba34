// Returns the constant 3, taking no input and keeping no state.
int ads() {
    return 3;
}
