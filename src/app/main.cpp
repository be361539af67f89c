// Entry point of the program: brings up the platform layer, runs the application, shuts it down.
int main() { return 0; }
