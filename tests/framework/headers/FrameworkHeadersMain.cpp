// The header check passes by compiling: each framework header has its own translation unit.
int main() { return 0; }
