/* Returns the sum of x and y from main. */
int main(void)
{
  return x + y;
}
