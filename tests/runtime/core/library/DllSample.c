/* Functions of an outside library, called with the C convention. */
#include <string.h>

int kv_add(int a, int b) { return a + b; }
int kv_two(void) { return 2; }
int kv_zero(void) { return 0; }
int kv_length(const char* text) { return (int)strlen(text); }
const char* kv_greeting(void) { return "Guten Tag"; }

/* Writes through a pointer handed by reference. */
int kv_store(int* cell, int value) {
  *cell = value;
  return value;
}

/* Writes a text into a buffer handed by reference. */
int kv_fill(char* buffer) {
  strcpy(buffer, "aus der Bibliothek");
  return (int)strlen(buffer);
}
